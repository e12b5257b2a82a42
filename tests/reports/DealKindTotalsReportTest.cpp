// The deal kind totals reports: one kind chosen from a fixed list, totals per product, customer,
// employee or date, the removed product's row and the emptying of the grid.

#include <QDateEdit>
#include <QGroupBox>
#include <QLocale>
#include <QMenu>
#include <algorithm>

#include "reports/DealKindTotalsReport.h"
#include "reports/DealReportFixture.h"

using namespace reporttest;
using reports::ReportForm;

namespace {

using DealKindTotalsReportTest = DealReportTest;

// Works on the fixture's deals for customer C1: views each kind in turn, then returns to sales for
// the row whose product is gone, and last checks that the printed titles repeat the kind, customer
// and period on screen.
TEST_F(DealKindTotalsReportTest, CustomerReportTotalsTheChosenKindPerPresentProduct) {
    auto* w = open<TReportCustomer3_f>("MReportCustomer3");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->group_jong->title(), QStringLiteral("구분"));
    // A fixed choice of four: typed text can no longer mix the kinds.
    EXPECT_FALSE(w->cmb_gubun->isEditable());
    QStringList items;
    for (int i = 0; i < w->cmb_gubun->count(); ++i) items << w->cmb_gubun->itemText(i);
    // The order matters as much as the texts, since the cases below choose a kind by its index: 0
    // is 매출, 2 is 반품입고.
    EXPECT_EQ(items, (QStringList{"매출", "매입", "반품입고", "반품출고"}));
    EXPECT_EQ(w->cmb_gubun->currentIndex(), 0);

    focusCard(w, customerNo("C1"));
    // The row count covers the whole grid, the four numbers only P1. Sum is gum plus vat, 11000 +
    // 1100 = 12100 for sales, and returns keep their minus sign.
    const struct {
        int item;
        int rows;
        double su, gum, vat, sum;  // of P1
    } cases[] = {{0, 2, 11, 11000, 1100, 12100},
                 {1, 0, 0, 0, 0, 0},
                 {2, 1, -2, -2000, -200, -2200},
                 {3, 0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        // The first pass sets the index the box already has, so the grid is empty because nothing
        // was viewed yet. The step from 0 to 1 is the one that has to clear two filled rows.
        w->cmb_gubun->setCurrentIndex(c.item);
        EXPECT_EQ(w->grid().recordCount(), 0) << c.item;  // the kind's change empties the grid
        w->btn_view->click();
        ASSERT_EQ(w->grid().recordCount(), c.rows) << c.item;
        // A kind without deals has no P1 row to look up, so the checks below would fail on it.
        if (!c.rows) continue;
        const int p1 = recordOf(w, "cxGrid1TV1prcode", QStringLiteral("P1"));
        ASSERT_GE(p1, 0);
        EXPECT_EQ(number(w, p1, "cxGrid1TV1su"), c.su) << c.item;
        EXPECT_EQ(number(w, p1, "cxGrid1TV1gum"), c.gum) << c.item;
        EXPECT_EQ(number(w, p1, "cxGrid1TV1vat"), c.vat) << c.item;
        EXPECT_EQ(number(w, p1, "cxGrid1TV1sum"), c.sum) << c.item;
        // The footer adds up every row, not only P1: for sales 12100 + 330 of the removed product,
        // shown as "12,430". The returns have P1 alone.
        EXPECT_EQ(footer(w, "cxGrid1TV1sum"),
                  QLocale(QLocale::English).toString(qint64(c.sum + (c.item == 0 ? 330 : 0))))
            << c.item;
    }
    // The removed product's sale: one row of no product, empty texts and greyed cells.
    w->cmb_gubun->setCurrentIndex(0);
    // The loop ended on kind 3 with an empty grid, so sales must be read again before the row can
    // be found.
    w->btn_view->click();
    const int gone = recordOf(w, "cxGrid1TV1prcode", QString());
    ASSERT_GE(gone, 0);
    EXPECT_EQ(number(w, gone, "cxGrid1TV1prno"), 0);
    EXPECT_EQ(number(w, gone, "cxGrid1TV1sum"), 330);
    EXPECT_TRUE(zeroNo(w, gone, "cxGrid1TV1pummyung"));
    EXPECT_TRUE(zeroNo(w, gone, "cxGrid1TV1pbname"));

    const QStringList t = printedTexts(w);
    EXPECT_TRUE(t.contains(QStringLiteral("구분 : 매출"))) << t.join(u'|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("거래처 : [C1]가나상사")));
    EXPECT_TRUE(t.contains(QStringLiteral("기간 : 2026-12-01 ~ 2026-12-31")));
    expectPrintAndExportRefused(w);
}

TEST_F(DealKindTotalsReportTest, ProductTextsAreThePresentOnesNotTheLinesCopies) {
    // The new line carries its own product text and the update then renames the product, so a
    // report grouping by the lines' copies would split P1 or show an old name.
    addLine({"2026-12-10", "A", "C1", "P1", 2, 1000, "콜라 제로"});
    exec({"update product set pr_pummyung = '콜라 클래식' where pr_code = 'P1'"});
    auto* w = open<TReportCustomer3_f>("MReportCustomer3");
    focusCard(w, customerNo("C1"));
    w->btn_view->click();
    const int p1 = recordOf(w, "cxGrid1TV1prcode", QStringLiteral("P1"));
    ASSERT_GE(p1, 0);
    EXPECT_EQ(cell(w, p1, "cxGrid1TV1pummyung"), QStringLiteral("콜라 클래식"));
    // 11 from the fixture's sales plus the 2 added here.
    EXPECT_EQ(number(w, p1, "cxGrid1TV1su"), 13);  // one row for both copies
}

TEST_F(DealKindTotalsReportTest, EmployeeReportEmptiesOnADateChangeAsTheOthersDo) {
    auto* w = open<TReportEmployee1_f>("MReportEmployee1");
    EXPECT_EQ(w->finder->cxGroupBox4->title(), QStringLiteral("사원"));
    EXPECT_NE(w->findChild<QAction*>(QStringLiteral("ac_groupproductgroup")), nullptr);
    focusCard(w, employeeNo("E1"));
    w->btn_view->click();
    EXPECT_GT(w->grid().recordCount(), 0);
    w->enddate->setDate(QDate(2026, 12, 30));
    EXPECT_EQ(w->grid().recordCount(), 0);
    // Fills the grid again, so that the next empty count is due to the start date and not left
    // over from the end date's change.
    w->btn_view->click();
    EXPECT_GT(w->grid().recordCount(), 0);
    w->startdate->setDate(QDate(2026, 12, 2));
    EXPECT_EQ(w->grid().recordCount(), 0);
    // A start after the end: an empty grid, no message.
    w->startdate->setDate(QDate(2027, 1, 2));
    // Drops earlier messages, so the check below sees only what this view raises.
    recorder.messages.clear();
    w->btn_view->click();
    EXPECT_EQ(w->grid().recordCount(), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// Runs the three product reports through their common form type. The sales cases check each other:
// P1's quantity is 17 per customer (11 + 5 + 1) and per day (15 + 1 + 1).
TEST_F(DealKindTotalsReportTest, ProductReportsRowPerCustomerEmployeeAndDay) {
    const struct {
        const char* menu;
        int item;
        const char* column;
        // Must be in ascending order, with sums in the same order, because the rows read are
        // sorted by key before the comparison.
        QStringList keys;
        const char* sumColumn;
        std::vector<double> sums;
    } cases[] = {
        {"MReportProduct14", 1, "cxGrid1TV1cucode", {"C2"}, "cxGrid1TV1sum", {11000}},
        {"MReportProduct14", 0, "cxGrid1TV1cucode", {"C1", "C2", "Z1"}, "cxGrid1TV1su", {11, 5, 1}},
        {"MReportProduct15", 3, "cxGrid1TV1dacode", {"E1"}, "cxGrid1TV1gum", {-1500}},
        {"MReportProduct19",
         0,
         "cxGrid1TV1date",
         {"2026-12-01", "2026-12-06", "2026-12-31"},
         "cxGrid1TV1su",
         {15, 1, 1}},
    };
    for (const auto& c : cases) {
        closeAll();
        auto* w = open<ReportForm>(c.menu);
        ASSERT_NE(w, nullptr) << c.menu;
        EXPECT_EQ(w->finder->cxGroupBox4->title(), QStringLiteral("품목"));
        focusCard(w, productNo("P1"));
        w->cmb_gubun->setCurrentIndex(c.item);
        w->btn_view->click();
        // No order clause: compare as sets, by key.
        QStringList keys = texts(w, c.column);
        std::vector<std::pair<QString, double>> got;
        // Pairs each key with the number of the same grid row before sorting, so the two stay
        // together.
        for (int i = 0; i < keys.size(); ++i) got.emplace_back(keys[i], numbers(w, c.sumColumn)[i]);
        std::sort(got.begin(), got.end());
        // Stops here on a differing count, as the loop below indexes the expected lists by the
        // rows read.
        ASSERT_EQ(got.size(), c.keys.size()) << c.menu;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, c.keys[int(i)]) << c.menu;
            EXPECT_EQ(got[i].second, c.sums[i]) << c.menu;
        }
        EXPECT_EQ(w->Popup_grid1->actions().size(), 5) << c.menu;  // no grouping offered
        EXPECT_TRUE(printedTexts(w).contains(QStringLiteral("품목 : [P1]콜라 500ml 병"))) << c.menu;
    }
}

}  // namespace
