// The latest price reports: the partner's last date of the side's kind over every line, listed
// only inside the period, with every line of that date, and the price statistics in one cell.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <algorithm>

#include "platform/db/Rows.h"
#include "platform/sheet/GridExport.h"
#include "platform/sheet/XlsxReader.h"
#include "reports/DealReportFixture.h"
#include "reports/LatestPriceReport.h"

using namespace reporttest;
using reports::ReportForm;

namespace {

using LatestPriceReportTest = DealReportTest;

// The grid as its workbook holds it: the sheet, and the column captioned `caption`.
std::pair<sheet::XlsxSheet, int> workbookOf(const ui::GridData& d, const QString& path,
                                            const QString& caption) {
    sheet::exportGrid(d, path);
    sheet::XlsxReader reader;
    EXPECT_TRUE(reader.open(path)) << reader.error().toStdString();
    const sheet::XlsxSheet s = reader.sheet();
    for (int r = 0; r < 2 && r < s.rowCount(); ++r)
        for (int c = 0; c < int(s.rows[size_t(r)].size()); ++c)
            if (s.cell(r, c).value.toString() == caption) return {s, c};
    return {s, -1};
}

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
    // The workbook's footer says the same, one under the other, each a number with its label
    // (it held one unlabelled figure, the last written over the others).
    {
        const auto [book, c] =
            workbookOf(d, home() + QStringLiteral("/latest.xlsx"), QStringLiteral("단가"));
        ASSERT_GE(c, 0);
        const int last = book.rowCount() - 1;
        const struct {
            double value;
            const char* label;
        } expected[] = {{960, "평균="}, {1100, "최대="}, {800, "최소="}};
        for (int k = 0; k < 3; ++k) {
            const sheet::XlsxCell& cell = book.cell(last - 2 + k, c);
            EXPECT_EQ(cell.value.toDouble(), expected[k].value) << k;
            EXPECT_TRUE(cell.numberFormat.contains(QString::fromUtf8(expected[k].label)))
                << cell.numberFormat.toStdString();
        }
    }
    // No sums of quantities or amounts.
    EXPECT_EQ(footer(w, "cxGrid1TV1sum"), QStringLiteral("<none>"));

    // Grouped by employee, each group row carries its count and the three in one cell.
    w->findChild<QAction*>(QStringLiteral("ac_GroupPerson"))->trigger();
    ASSERT_EQ(d.topGroups().size(), 2u);
    const int e1 = d.topGroups()[0];
    EXPECT_EQ(d.groupCaption(e1), QStringLiteral("담당사원 : E1 김철수"));
    EXPECT_EQ(d.groupCellText(e1, dan), QStringLiteral("평균=950  최대=1,100  최소=800"));
    {
        const auto [book, c] =
            workbookOf(d, home() + QStringLiteral("/grouped.xlsx"), QStringLiteral("단가"));
        ASSERT_GE(c, 0);
        QStringList cells;
        for (int r = 0; r < book.rowCount(); ++r) cells << book.cell(r, c).value.toString();
        EXPECT_TRUE(cells.contains(QStringLiteral("평균=950  최대=1,100  최소=800")))
            << cells.join(u'|').toStdString();
    }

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
    // 모두 lists every product and leaves no search text that says otherwise.
    w->finder->btn_all->click();
    EXPECT_GT(w->finder->cardCount(), 0);
    EXPECT_EQ(w->finder->edt_find->text(), QString());
}

// The report's statement against the plain meaning of a latest price: every line of the subject
// in the period whose date is its partner's latest date of the side's kind over all lines. Lines
// before the period, a latest line on the first day, a partner seen only in earlier years and
// periods that hold nothing: both give the same lines.
TEST_F(LatestPriceReportTest, StatementListsTheLinesOfEachPartnersLatestDateOverAllLines) {
    addLine({"2025-03-10", "A", "C2", "P2", 11, 600});
    addLine({"2025-11-02", "B", "C2", "P2", 12, 400});
    addLine({"2026-06-15", "A", "C1", "P2", 13, 650});
    addLine({"2026-12-20", "A", "C1", "P2", 14, 700});
    addLine({"2026-12-20", "D", "C1", "P2", -1, 700});
    addLine({"2026-12-01", "A", "C2", "P1", 15, 1050});
    addLine({"2026-12-01", "A", "Z1", "P2", 16, 710});
    addLine({"2024-05-05", "A", "C1", "P1", 17, 900});
    addLine({"2026-12-31", "B", "C1", "P2", 18, 420});

    struct Case {
        const char* kind;
        const char* subject;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"TReportProduct9_f", "P1", "2026-12-01", "2026-12-31"},
        {"TReportProduct9_f", "P1", "2024-01-01", "2027-12-31"},
        {"TReportProduct9_f", "P1", "2026-12-02", "2026-12-31"},
        {"TReportProduct9_f", "P2", "2026-12-01", "2026-12-31"},
        {"TReportProduct9_f", "P2", "2025-01-01", "2025-12-31"},
        {"TReportProduct9_f", "P2", "2026-01-01", "2026-12-31"},
        {"TReportProduct9_f", "P2", "2027-01-01", "2027-12-31"},
        {"TReportProduct10_f", "C1", "2026-12-01", "2026-12-31"},
        {"TReportProduct10_f", "C1", "2024-01-01", "2024-12-31"},
        {"TReportProduct10_f", "C1", "2026-06-15", "2026-12-19"},
        {"TReportProduct10_f", "C2", "2025-01-01", "2026-12-31"},
        {"TReportProduct10_f", "C2", "2026-12-02", "2027-01-31"},
    };
    auto lines = [&](const QString& sql, const db::Params& params) {
        QStringList out;
        for (const db::Row& r : db::rows(*dm->List_Transaction1, sql, params))
            out << QStringList{r.text("ch_date"), r.text("ch_gbcode_first").trimmed(),
                               QString::number(r.number("ch_salesu")),
                               QString::number(r.number("ch_salesum"))}
                       .join(u'|');
        out.sort();
        return out;
    };
    int listed = 0;
    for (const Case& c : cases) {
        const bool byProduct = QLatin1String(c.kind) == QLatin1String("TReportProduct9_f");
        const qint64 subject = byProduct ? productNo(c.subject) : customerNo(c.subject);
        for (const int side : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3~%4 side %5")
                             .arg(QLatin1String(c.kind), QLatin1String(c.subject),
                                  QLatin1String(c.start), QLatin1String(c.end))
                             .arg(side)
                             .toStdString());
            const reports::ReportQuery rq = reports::latestPriceQuery(
                reports::latestPriceKind(QLatin1String(c.kind)), side, subject,
                QLatin1String(c.start), QLatin1String(c.end), QString());
            const QString own = byProduct ? QStringLiteral("ch_pr_no") : QStringLiteral("ch_cu_no");
            const QString partner =
                byProduct ? QStringLiteral("ch_cu_no") : QStringLiteral("ch_pr_no");
            const QStringList expected = lines(
                QStringLiteral("select m.ch_date, m.ch_gbcode_first, m.ch_salesu, m.ch_salesum "
                               "from maechul m where m.%1 = :s and m.ch_date between :a and :b "
                               "and m.ch_date = (select max(x.ch_date) from maechul x where "
                               "x.%1 = m.%1 and x.%2 = m.%2 and x.ch_gbcode_first = :k)")
                    .arg(own, partner),
                {{QStringLiteral("s"), subject},
                 {QStringLiteral("a"), QLatin1String(c.start)},
                 {QStringLiteral("b"), QLatin1String(c.end)},
                 {QStringLiteral("k"), side == 1 ? QStringLiteral("B") : QStringLiteral("A")}});
            EXPECT_EQ(lines(rq.sql, rq.binds), expected);
            listed += int(expected.size());
        }
    }
    EXPECT_GT(listed, 20);
}

}  // namespace
