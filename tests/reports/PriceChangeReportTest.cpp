// The price change reports: each line against the one before it in its chain, the first line of
// every chain (a removed customer's or product's included) without a made-up change.

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

#include "reports/DealReportFixture.h"
#include "reports/PriceChangeReport.h"

using namespace reporttest;
using reports::ReportForm;

namespace {

// One grid row as it should read on screen. The word is compared as UTF-8 because it is Korean;
// the other four are read as Latin-1, so they have to stay plain ASCII.
struct Expected {
    const char* date;
    const char* key;  // customer or product code
    const char* word;
    const char* change;
    const char* rate;
};

class PriceChangeReportTest : public DealReportTest {
  protected:
    static void expectRows(ReportForm* w, const char* keyColumn,
                           std::initializer_list<Expected> rows);
};

void PriceChangeReportTest::expectRows(ReportForm* w, const char* keyColumn,
                                       std::initializer_list<Expected> rows) {
    // A wrong count returns from this helper before a missing row is read, but the calling test
    // carries on with its next statement.
    ASSERT_EQ(w->grid().recordCount(), int(rows.size()));
    int r = 0;  // in the order read
    for (const Expected& e : rows) {
        EXPECT_EQ(cell(w, r, "cxGrid1TV1date"), QLatin1String(e.date)) << r;
        EXPECT_EQ(cell(w, r, keyColumn), QLatin1String(e.key)) << r;
        EXPECT_EQ(cell(w, r, "cxGrid1TV1gubun"), QString::fromUtf8(e.word)) << r;
        EXPECT_EQ(cell(w, r, "cxGrid1TV1cprice"), QLatin1String(e.change)) << r;
        // The rate is compared with its percent sign, or the lack of one, because that marks the
        // first line of a chain: "0.00" opens it, "0.00%" follows a line of equal price.
        EXPECT_EQ(cell(w, r, "cxGrid1TV1cpercent"), QLatin1String(e.rate)) << r;
        ++r;
    }
}

TEST_F(PriceChangeReportTest, ProductByCustomerChainsPerCustomerAndKeyZeroStartsWithoutChange) {
    // C1 has 1000 on 2 and 31 December, so 1200 in between gives two changes: 200 / 1000 = 20.00%,
    // then -200 / 1200 = -16.67%. The divisor is the earlier price.
    addLine({"2026-12-10", "A", "C1", "P1", 1, 1200});
    auto* w = open<TReportProduct4_f>("MReportProduct4");
    ASSERT_NE(w, nullptr);
    focusCard(w, productNo("P1"));
    w->btn_view->click();
    expectRows(w, "cxGrid1TV1cucode",
               {// The removed customer's chain comes first and starts like any other.
                {"2026-12-06", "Z1", "매출", "0", "0.00"},
                {"2026-12-01", "C1", "매출", "0", "0.00"},
                // A return in is part of the chain.
                {"2026-12-02", "C1", "반입", "0", "0.00%"},
                {"2026-12-10", "C1", "매출", "200", "20.00%"},
                {"2026-12-31", "C1", "매출", "-200", "-16.67%"},
                {"2026-12-01", "C2", "매출", "0", "0.00"}});
    // Grouped by customer and opened.
    ASSERT_EQ(w->grid().topGroups().size(), 3u);
    for (int n : w->grid().topGroups()) EXPECT_TRUE(w->grid().groupNodes()[n].expanded);
    EXPECT_TRUE(zeroNo(w, 0, "cxGrid1TV1cucode"));
    EXPECT_FALSE(w->grid().footerSummaries().size() > 0);

    // Side 입고: the purchase and the return out of C2 in one chain.
    w->cmb_gubun->setCurrentIndex(1);
    w->btn_view->click();
    // Both lines are priced 500, and the return's negative quantity plays no part, so the second
    // shows no change. C1 and Z1 have no lines of these two kinds and drop out.
    expectRows(
        w, "cxGrid1TV1cucode",
        {{"2026-12-03", "C2", "매입", "0", "0.00"}, {"2026-12-04", "C2", "반출", "0", "0.00%"}});

    const QStringList t = printedTexts(w);
    EXPECT_TRUE(t.contains(QStringLiteral("구분 : 입고"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("품목 : [P1]콜라 500ml 병")));
    expectPrintAndExportRefused(w);
}

TEST_F(PriceChangeReportTest, ProductHistoryIsOneChainInDateOrderAndItsFirstRowHasNoChange) {
    // C2's 1200 falls between Z1's 1000 and C1's 1000. In one chain C1's last line is therefore
    // measured against C2's price, -200 / 1200 = -16.67%; a chain per customer would compare it
    // with C1's own 1000 and show 0.
    addLine({"2026-12-10", "A", "C2", "P1", 1, 1200});
    auto* w = open<TReportProduct17_f>("MReportProduct17");
    focusCard(w, productNo("P1"));
    w->btn_view->click();
    EXPECT_TRUE(w->grid().groups().empty());
    expectRows(w, "cxGrid1TV1cucode",
               {{"2026-12-01", "C1", "매출", "0", "0.00"},
                {"2026-12-01", "C2", "매출", "0", "0.00%"},
                {"2026-12-02", "C1", "반입", "0", "0.00%"},
                {"2026-12-06", "Z1", "매출", "0", "0.00%"},
                {"2026-12-10", "C2", "매출", "200", "20.00%"},
                {"2026-12-31", "C1", "매출", "-200", "-16.67%"}});
}

TEST_F(PriceChangeReportTest, CustomerByProductChainsPerProductWithFractionalPrices) {
    // The exact ratios of P2's prices would be 300%, -75% and 20%, so the rates expected below
    // tell whole prices from fractional ones. X9 has no product row and doubles from 300 to 600, a
    // plain 100%.
    const Line lines[] = {
        {"2026-12-05", "B", "C2", "P2", 10, 0.5}, {"2026-12-06", "B", "C2", "P2", 10, 2},
        {"2026-12-07", "B", "C2", "P2", 10, 0.5}, {"2026-12-08", "B", "C2", "P2", 10, 0.6},
        {"2026-12-09", "B", "C2", "X9", 1, 300},  {"2026-12-10", "B", "C2", "X9", 1, 600},
    };
    for (const Line& l : lines) addLine(l);
    auto* w = open<TReportProduct5_f>("MReportProduct5");
    EXPECT_EQ(w->finder->cxGroupBox4->title(), QStringLiteral("거래처"));
    focusCard(w, customerNo("C2"));
    w->cmb_gubun->setCurrentIndex(1);
    w->btn_view->click();
    expectRows(w, "cxGrid1TV1prcode",
               {{"2026-12-09", "X9", "매입", "0", "0.00"},
                {"2026-12-10", "X9", "매입", "300", "100.00%"},
                {"2026-12-03", "P1", "매입", "0", "0.00"},
                {"2026-12-04", "P1", "반출", "0", "0.00%"},
                {"2026-12-05", "P2", "매입", "0", "0.00"},
                // 0.5 counts as zero: 100, and back to 0.5: -100; 0.5 to 0.6: 0.
                {"2026-12-06", "P2", "매입", "2", "100.00%"},
                {"2026-12-07", "P2", "매입", "-2", "-100.00%"},
                {"2026-12-08", "P2", "매입", "0", "0.00%"}});
    // The record keeps the exact difference, 2 - 0.5 = 1.5, where the cell reads 2.
    EXPECT_DOUBLE_EQ(number(w, 5, "cxGrid1TV1cprice"), 1.5);  // whole only on screen
    EXPECT_EQ(cell(w, 2, "cxGrid1TV1pbcode"), QStringLiteral("G1"));
    // Record 0 is an X9 line, and without a product row there is no group code to show; P1's comes
    // from its group G1.
    EXPECT_EQ(cell(w, 0, "cxGrid1TV1pbcode"), QString());
    EXPECT_EQ(w->grid().topGroups().size(), 3u);  // one per product
    EXPECT_TRUE(printedTexts(w).contains(QStringLiteral("거래처 : [C2]다라유통")));
}

TEST_F(PriceChangeReportTest, WithoutASubjectAnInformationBoxAndNothingElse) {
    const struct {
        const char* menu;
        const char* message;
    } cases[] = {
        {"MReportProduct4",
         "조회할 제품이 선택되어있지 않습니다. 먼저 제품을 찾아 선택한뒤 조회하시오."},
        {"MReportProduct17",
         "조회할 제품이 선택되어있지 않습니다. 먼저 제품을 찾아 선택한뒤 조회하시오."},
        {"MReportProduct5",
         "조회할 거래처가 선택되어있지 않습니다. 먼저 거래처를 찾아 선택한뒤 조회하시오."},
    };
    for (const auto& c : cases) {
        closeAll();
        auto* w = open<ReportForm>(c.menu);
        w->finder->edt_find->setText(QStringLiteral("없는이름"));
        w->finder->btn_find->click();
        // Clearing here leaves the press of the view button as the one source of the message
        // counted below.
        recorder.messages.clear();
        w->btn_view->click();
        ASSERT_EQ(recorder.messages.size(), 1) << c.menu;
        EXPECT_EQ(recorder.last(), QString::fromUtf8(c.message));
        // These windows tell it as information; ReportProduct18 raises an error box for the same
        // situation.
        EXPECT_EQ(recorder.messages.last().kind, ui::MessageKind::Information);
        EXPECT_EQ(w->grid().recordCount(), 0);
    }
}

}  // namespace
