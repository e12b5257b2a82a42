// The latest price reports: the partner's last date of the side's kind over every line, listed
// only inside the period, with every line of that date, and the price statistics in one cell.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <algorithm>

#include "reports/DealReportFixture.h"
#include "reports/LatestPriceReport.h"

using namespace reporttest;
using reports::ReportForm;

namespace {

using LatestPriceReportTest = DealReportTest;

TEST_F(LatestPriceReportTest, ProductReportListsEachCustomersLinesOfItsLastSaleDate) {
    setSetting("ki_orderby", QStringLiteral("코드순"));
    setSetting("ki_sosu_dan", QStringLiteral("0"));
    // C2's last sale of P1 is on 1 December: a second sale, a return and a purchase that day.
    addLine({"2026-12-01", "A", "C2", "P1", 1, 1100});
    addLine({"2026-12-01", "D", "C2", "P1", -1, 900});
    addLine({"2026-12-01", "B", "C2", "P1", 2, 800});
    auto* w = open<TReportProduct9_f>("MReportProduct9");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->cmb_gubun->itemText(0), QStringLiteral("매출"));
    EXPECT_EQ(w->cmb_gubun->itemText(1), QStringLiteral("매입"));
    EXPECT_TRUE(w->grid().groups().empty());
    focusCard(w, productNo("P1"));
    w->btn_view->click();
    // C1's last sale is on 1 January 2027, after the period: C1 is left out, though it bought
    // in December. The removed customer (number 0) is one partner of its own.
    EXPECT_EQ(texts(w, "cxGrid1TV1cucode"), (QStringList{"C2", "C2", "C2", "C2", "Z1"}));
    QStringList words = texts(w, "cxGrid1TV1gubun");
    std::sort(words.begin(), words.end());
    // The return is listed with an empty kind, the purchase as 매입.
    EXPECT_EQ(words, (QStringList{"", "매입", "매출", "매출", "매출"}));
    EXPECT_TRUE(zeroNo(w, rows(w)[4], "cxGrid1TV1cunick"));
    EXPECT_EQ(footer(w, "cxGrid1TV1cunick"), QStringLiteral("5 건"));
    // Average, highest and lowest price share the one footer cell under 단가.
    const ui::GridData& d = w->grid();
    const int dan = w->column(QStringLiteral("cxGrid1TV1dan"));
    QStringList cellTexts;
    for (int i = 0; i < int(d.footerSummaries().size()); ++i)
        if (d.footerSummaries()[i].column == dan) cellTexts << d.footerText(i);
    EXPECT_EQ(cellTexts, (QStringList{"평균=960", "최대=1,100", "최소=800"}));
    EXPECT_EQ(d.footerLineCount(), 3);
    // No sums of quantities or amounts.
    EXPECT_EQ(footer(w, "cxGrid1TV1sum"), QStringLiteral("<none>"));

    // Grouped by employee, each group row carries its count and the three in one cell.
    w->findChild<QAction*>(QStringLiteral("ac_GroupPerson"))->trigger();
    ASSERT_EQ(d.topGroups().size(), 2u);
    const int e1 = d.topGroups()[0];
    EXPECT_EQ(d.groupCaption(e1), QStringLiteral("담당사원 : E1 김철수"));
    EXPECT_EQ(d.groupCellText(e1, dan), QStringLiteral("평균=950  최대=1,100  최소=800"));

    // Side 매입: C2's last purchase date is 3 December; the purchase of the 1st is not its last.
    w->cmb_gubun->setCurrentIndex(1);
    w->btn_view->click();
    EXPECT_EQ(texts(w, "cxGrid1TV1date"), QStringList{"2026-12-03"});
    EXPECT_EQ(texts(w, "cxGrid1TV1gubun"), QStringList{"매입"});

    // A period that ends before the latest date lists nobody.
    w->cmb_gubun->setCurrentIndex(0);
    w->enddate->setDate(QDate(2026, 11, 30));
    w->startdate->setDate(QDate(2026, 11, 1));
    w->btn_view->click();
    EXPECT_EQ(w->grid().recordCount(), 0);
}

TEST_F(LatestPriceReportTest, CustomerReportTakesEachProductsLastDateAndPoolsRemovedProducts) {
    setSetting("ki_orderby", QStringLiteral("코드순"));
    setSetting("ki_sosu_dan", QStringLiteral("0"));
    addLine({"2026-12-20", "A", "C1", "P2", 1, 700});
    addLine({"2026-12-22", "A", "C1", "P2", 1, 800});
    auto* w = open<TReportProduct10_f>("MReportProduct10");
    EXPECT_EQ(w->cmb_gubun->itemText(0), QStringLiteral("출고"));
    EXPECT_EQ(w->finder->cmb_find->itemText(0), QStringLiteral("거래처명으로"));
    focusCard(w, customerNo("C1"));
    w->btn_view->click();
    // P1's last sale to C1 is in January 2027; P2's is on the 22nd; the removed product's on the
    // 5th, with no product row to name it.
    ASSERT_EQ(w->grid().recordCount(), 2);
    EXPECT_EQ(texts(w, "cxGrid1TV1date"), (QStringList{"2026-12-22", "2026-12-05"}));
    EXPECT_EQ(texts(w, "cxGrid1TV1prcode"), (QStringList{"P2", ""}));
    EXPECT_EQ(texts(w, "cxGrid1TV1dan"), (QStringList{"800", "300"}));
    EXPECT_EQ(texts(w, "cxGrid1TV1gubun"), (QStringList{"매출", "매출"}));
    const QStringList t = printedTexts(w);
    EXPECT_TRUE(t.contains(QStringLiteral("거래처 : [C1]가나상사"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("구분 : 출고")));
    expectPrintAndExportRefused(w);
}

TEST_F(LatestPriceReportTest, WithoutASubjectTheWindowsOwnInformation) {
    auto* w = open<TReportProduct9_f>("MReportProduct9");
    w->finder->edt_find->setText(QStringLiteral("없는품목"));
    w->finder->btn_find->click();
    recorder.messages.clear();
    w->btn_view->click();
    EXPECT_EQ(recorder.last(),
              QStringLiteral(
                  "조회할 제품이 선택되어있지 않습니다. 먼저 제품을 찾아 선택한뒤 조회하시오."));
    EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Information);
}

}  // namespace
