// The stock-cost report windows driven as a user drives them, on the December trade of the report
// fixture: the stock movement rows of one product on both bases, the expected order of every
// product with its stock filter, list order and red negative totals, and the sales profit lines
// with the rates of their sums, the 31-day limit and the print titles.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTreeView>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/db/Rows.h"
#include "platform/print/PreviewDialog.h"
#include "reports/CostReport.h"
#include "reports/ReportFixture.h"

using namespace reporttest;
using reports::StockCostReport;

namespace {

class CostReportWindows : public ReportTest {
  protected:
    // P1 opens with 100 at 400 and is registered at -500; P2 and P3 have no group. All three
    // are in use.
    void SetUp() override {
        ReportTest::SetUp();
        exec({"update product set pr_inout = 'I'",
              "update product set pr_su = 100, pr_nowsu = 100, pr_baseprice = 400, "
              "pr_inprice = -500, pr_safesu = 0 where pr_code = 'P1'",
              "update product set pr_su = -4, pr_nowsu = -4, pr_baseprice = 0, "
              "pr_inprice = -1000, pr_safesu = 0 where pr_code = 'P2'",
              "update product set pr_su = 3, pr_nowsu = 3, pr_baseprice = 0, pr_inprice = 1000, "
              "pr_safesu = 10 where pr_code = 'P3'",
              QStringLiteral("insert into product_edit (pe_date, pe_pr_no, pe_su) values "
                             "('2026-12-05', %1, -5)")
                  .arg(productNo("P1"))});
    }
    static std::vector<double> numbers(reports::ReportForm* w, const char* column) {
        std::vector<double> out;
        for (int row : rows(w)) out.push_back(number(w, row, column));
        return out;
    }
    static QStringList texts(reports::ReportForm* w, const char* column) {
        QStringList out;
        for (int row : rows(w)) out << cell(w, row, column);
        return out;
    }
    // A footer item's value and whether it is drawn red below zero.
    static std::pair<double, bool> footerItem(reports::ReportForm* w, const char* column) {
        const ui::GridData& d = w->grid();
        const int c = w->column(QString::fromLatin1(column));
        for (int i = 0; i < int(d.footerSummaries().size()); ++i)
            if (d.footerSummaries()[size_t(i)].column == c &&
                d.footerSummaries()[size_t(i)].kind == ui::SummaryKind::Sum)
                return {d.footerValue(i), d.footerSummaries()[size_t(i)].redWhenNegative};
        ADD_FAILURE() << column;
        return {0, false};
    }
    QStringList printed(reports::ReportForm* w) {
        print::PrintedDocument doc;
        recorder.onModal = [&](QDialog* d) {
            if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
            return int(QDialog::Rejected);
        };
        w->ac_print->trigger();
        return doc.pageCount() ? doc.pages[0].texts() : QStringList();
    }
};

// The walk takes the sale of 11-30 and shows the period alone; a purchase written after the sales
// of its day comes first; an adjustment shows its dashes; each basis values every row its way.
TEST_F(CostReportWindows, StockMovementShowsTheStockAfterEachMovementOnBothBases) {
    exec({QStringLiteral("insert into maechul (ch_date, ch_gbcode_first, ch_cu_no, ch_cucode, "
                         "ch_cunick, ch_pr_no, ch_salesu, ch_saledan, ch_salesum) values "
                         "('2026-12-01', 'B', 0, '', '', %1, 10, 450, 4950)")
              .arg(productNo("P1"))});
    auto* w = open<TReportProduct7_f>("MReportProduct7");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("품목 재고 변동 내역"));
    EXPECT_FALSE(w->cmb_cost->isEditable());
    EXPECT_EQ(w->cmb_cost->currentText(), QStringLiteral("등록단가"));
    focusCard(w, productNo("P1"));

    w->cmb_cost->setCurrentIndex(1);
    w->btn_view->click();
    w->btn_view->click();  // a double click shows the rows once
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(texts(w, "cxGrid1TV1date"),
              (QStringList{"2026-12-01", "2026-12-01", "2026-12-01", "2026-12-02", "2026-12-03",
                           "2026-12-04", "2026-12-05", "2026-12-06", "2026-12-31"}));
    EXPECT_EQ(texts(w, "cxGrid1TV1gubun"), (QStringList{"매입", "매출", "매출", "반입", "매입",
                                                        "반출", "조정", "매출", "매출"}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1nowqty"),
              (std::vector<double>{101, 91, 86, 88, 108, 105, 100, 99, 98}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1inqty"), (std::vector<double>{10, 0, 0, 0, 20, -3, 0, 0, 0}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1outqty"), (std::vector<double>{0, 10, 5, -2, 0, 0, 0, 1, 1}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1adjustqty"), (std::vector<double>{0, 0, 0, 0, 0, 0, -5, 0, 0}));
    // 91 left after the sale of 11-30 at 400, then 10 bought for 4,950.
    const double first = (4950 + 91 * 400.0) / 101;
    const double second = (11000 + 88 * first) / 108;
    const std::vector<double> costs = numbers(w, "cxGrid1TV1nowdan");
    ASSERT_EQ(costs.size(), 9u);
    EXPECT_DOUBLE_EQ(costs[0], first);
    EXPECT_DOUBLE_EQ(costs[3], first);
    EXPECT_DOUBLE_EQ(costs[8], second);
    EXPECT_DOUBLE_EQ(numbers(w, "cxGrid1TV1nowsum")[8], 98 * second);
    const int adjust = rows(w)[6];
    EXPECT_EQ(cell(w, adjust, "cxGrid1TV1cunick"), QStringLiteral("-"));
    EXPECT_EQ(cell(w, adjust, "cxGrid1TV1daname"), QStringLiteral("-"));
    EXPECT_TRUE(w->grid().cellStyle(adjust, w->column("cxGrid1TV1cunick")));
    EXPECT_EQ(footerItem(w, "cxGrid1TV1inqty").first, 27);
    EXPECT_EQ(footerItem(w, "cxGrid1TV1outsum").first, 11000 + 5500 - 2200 + 1100 + 1100);
    // The stock after a movement is no total.
    for (const ui::SummaryItem& s : w->grid().footerSummaries())
        EXPECT_NE(s.column, w->column("cxGrid1TV1nowqty"));

    // A change of basis empties the grid; the registered price stands on every row as a positive.
    w->cmb_cost->setCurrentIndex(0);
    EXPECT_EQ(w->grid().recordCount(), 0);
    w->btn_view->click();
    EXPECT_EQ(numbers(w, "cxGrid1TV1nowqty"),
              (std::vector<double>{101, 91, 86, 88, 108, 105, 100, 99, 98}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1nowdan"), std::vector<double>(9, 500));

    const QStringList page = printed(w);
    for (const char* t : {"매출 원가 : 등록단가", "품목 : [P1]콜라 500ml 병",
                          "기간 : 2026-12-01 ~ 2026-12-31", "품목 재고 변동 내역"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(t))) << t;
}

// No card after a search: 조회 and 출력 say so and show nothing. The code search finds the
// product's own code and not its group's.
TEST_F(CostReportWindows, StockMovementWithoutAProductSaysSo) {
    auto* w = open<TReportProduct7_f>("MReportProduct7");
    w->finder->cmb_find->setCurrentIndex(1);
    const struct {
        const char* text;
        int cards;
    } codes[] = {{"p1", 1}, {"P", 3}, {"G1", 0}};
    for (const auto& c : codes) {
        w->finder->edt_find->setText(QString::fromLatin1(c.text));
        w->finder->btn_find->click();
        EXPECT_EQ(w->finder->cardCount(), c.cards) << c.text;
    }
    w->finder->cmb_find->setCurrentIndex(0);
    w->finder->edt_find->setText(QStringLiteral("없는 '품목%"));
    w->finder->btn_find->click();
    ASSERT_EQ(w->finder->cardCount(), 0);
    int modals = 0;
    recorder.onModal = [&](QDialog*) { return ++modals, int(QDialog::Rejected); };
    w->btn_view->click();
    EXPECT_EQ(recorder.last(), kNoProduct);
    recorder.messages.clear();
    w->ac_print->trigger();
    EXPECT_EQ(recorder.last(), kNoProduct);
    EXPECT_EQ(modals, 0);
    EXPECT_EQ(w->grid().recordCount(), 0);
}

// Every product at the end of December: the stock filter, the list order preference, the
// shortfall rule, and totals below zero in red.
TEST_F(CostReportWindows, ExpectedOrderFiltersOrdersAndTotalsEveryProduct) {
    setSetting("ki_orderby", QStringLiteral("제품순"));
    auto* w = open<TReportProduct8_f>("MReportProduct8");
    ASSERT_TRUE(w && w->cmb_jango);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("품목별 예상 발주량"));
    EXPECT_FALSE(w->cmb_jango->isEditable());
    EXPECT_EQ(w->cmb_jango->count(), 7);
    EXPECT_EQ(w->cmb_jango->itemText(3), QStringLiteral("재고가 - 인 제품만"));

    w->btn_view->click();
    EXPECT_TRUE(recorder.messages.isEmpty());
    // By name: O'Neil 주스, 사이다, 콜라.
    EXPECT_EQ(texts(w, "cxGrid1TV1code"), (QStringList{"P3", "P2", "P1"}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1presentqty"), (std::vector<double>{3, -4, 88}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1presentmoney"), (std::vector<double>{3000, 4000, -44000}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1lessqty"), (std::vector<double>{7, 4, 0}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1lessmoney"), (std::vector<double>{7000, -4000, 0}));
    // The period's sales of P1, without its return in; the order of P1 is nothing, it has stock.
    EXPECT_EQ(numbers(w, "cxGrid1TV1mc"), (std::vector<double>{0, 0, 17}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1expectationqty"), (std::vector<double>{7, 4, 0}));
    const auto [stockTotal, red] = footerItem(w, "cxGrid1TV1presentmoney");
    EXPECT_EQ(stockTotal, -37000);
    EXPECT_TRUE(red);
    // The product without a group is greyed.
    EXPECT_TRUE(w->grid().cellStyle(rows(w)[0], w->column("cxGrid1TV1pb_code")));
    EXPECT_FALSE(w->grid().cellStyle(rows(w)[2], w->column("cxGrid1TV1pb_code")));

    // A change of filter empties the grid; the next 조회 keeps the negative stocks alone.
    w->cmb_jango->setCurrentIndex(3);
    EXPECT_EQ(w->grid().recordCount(), 0);
    w->btn_view->click();
    EXPECT_EQ(texts(w, "cxGrid1TV1code"), QStringList{"P2"});

    // A start after the end: nothing, and no message.
    w->startdate->setDate(QDate(2027, 1, 1));
    w->btn_view->click();
    EXPECT_EQ(w->grid().recordCount(), 0);
    EXPECT_TRUE(recorder.messages.isEmpty());
    w->startdate->setDate(QDate(2026, 12, 1));

    // Grouped by 품목분류, the products without a group gather under one key.
    w->cmb_jango->setCurrentIndex(0);
    w->cmb_cost->setCurrentIndex(1);
    w->btn_view->click();
    w->findChild<QAction*>(QStringLiteral("ac_GroupProductGroup"))->trigger();
    QStringList keys;
    for (const ui::GroupNode& n : w->grid().groupNodes()) keys << n.valueText;
    EXPECT_EQ(keys.size(), 2) << keys.join(u'|').toStdString();
    EXPECT_TRUE(keys.contains(QStringLiteral("G1 음료")));

    const QStringList page = printed(w);
    for (const char* t :
         {"매출 원가 : 이동평균법", "재고 여부 : 모두", "기간 : 2026-12-01 ~ 2026-12-31"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(t))) << t;
}

// Sale and return-in lines with their costs: the registered price as stored, a line without its
// product at no cost, the footer and group rates from the sums, and the moving average up to
// each line's date within its 31 days.
TEST_F(CostReportWindows, SalesProfitCostsEachLineAndRatesTheSums) {
    exec({"update product set pr_inprice = 400 where pr_code = 'P1'"});
    auto* w = open<TReportCommon6_f>("MReportCommon6");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->startText(), QStringLiteral("2026-12-31"));  // today alone
    w->startdate->setDate(QDate(2026, 12, 1));
    w->btn_view->click();
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(texts(w, "cxGrid1TV1date"), (QStringList{"2026-12-01", "2026-12-01", "2026-12-02",
                                                       "2026-12-05", "2026-12-06", "2026-12-31"}));
    EXPECT_EQ(numbers(w, "cxGrid1TV1costamount"),
              (std::vector<double>{4000, 2000, -800, 0, 400, 400}));
    const int gone = rows(w)[3];
    EXPECT_EQ(number(w, gone, "cxGrid1TV1profit"), 330);
    EXPECT_TRUE(w->grid().cellStyle(gone, w->column("cxGrid1TV1pb_name")));
    EXPECT_EQ(footerItem(w, "cxGrid1TV1salesamount").first, 16830);
    EXPECT_EQ(footerItem(w, "cxGrid1TV1profit").first, 10830);
    EXPECT_DOUBLE_EQ(footerItem(w, "cxGrid1TV1ratio").first, 10830.0 / 16830 * 100);

    // By customer: each group's rate is that of its sums.
    w->findChild<QAction*>(QStringLiteral("ac_Groupcustomer"))->trigger();
    const ui::GridData& d = w->grid();
    const int rateItem = int(d.groupSummaries().size()) - 1;
    std::map<QString, double> rates;
    for (const ui::GroupNode& n : d.groupNodes()) rates[n.valueText] = n.summaries[rateItem];
    EXPECT_DOUBLE_EQ(rates[QStringLiteral("C1 가나상사")], 6630.0 / 10230 * 100);
    EXPECT_DOUBLE_EQ(rates[QStringLiteral("C2 다라유통")], 3500.0 / 5500 * 100);

    // On the moving average the lines after the purchase of 12-03 take its average, rounded to
    // whole won for the amount.
    w->findChild<QAction*>(QStringLiteral("ac_Groupempty"))->trigger();
    w->cmb_cost->setCurrentIndex(1);
    EXPECT_EQ(w->grid().recordCount(), 0);
    w->btn_view->click();
    const std::vector<double> unit = numbers(w, "cxGrid1TV1unitcost");
    ASSERT_EQ(unit.size(), 6u);
    EXPECT_DOUBLE_EQ(unit[0], 400);
    EXPECT_DOUBLE_EQ(unit[4], 42200.0 / 98);
    EXPECT_EQ(numbers(w, "cxGrid1TV1costamount")[4], 431);

    // A day more than 31 refuses with the two lines and keeps the grid.
    w->startdate->setDate(QDate(2026, 11, 29));
    w->btn_view->click();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages[0].kind, ui::MessageKind::Error);
    EXPECT_TRUE(recorder.last().startsWith(QStringLiteral("조회 할 매출 원가를 [이동평균법]")));
    EXPECT_EQ(w->grid().recordCount(), 0);
    w->startdate->setDate(QDate(2026, 11, 30));
    w->btn_view->click();
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(w->grid().recordCount(), 7);

    const QStringList page = printed(w);
    for (const char* t : {"매출 원가 : 이동평균법", "기간 : 2026-11-30 ~ 2026-12-31", "매출 이익"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(t))) << t;
}

// More lines than a page, generated over December on both bases (sales and returns in, negative
// and fractional quantities, losses, lines of a product row that is gone): the grid holds the
// first page under the footer of every line, reads the next as the list is scrolled, and once it
// holds every line, read through or grouped straight away, sums them itself to the very bits of
// that footer, the lines in their order, every group rated from its sums.
TEST_F(CostReportWindows, SalesProfitPagesItsLinesUnderTheFooterOfEveryLine) {
    std::mt19937 rnd(20261201);
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rnd);
    };
    exec(
        {"insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu, pr_baseprice, pr_inprice, "
         "pr_safesu, pr_inout, pr_pb_no) values ('PX', '사라질', 5, 5, 100, 700, 0, 'I', 0)"});
    const qint64 gone = productNo("PX");
    const qint64 products[] = {productNo("P1"), productNo("P2"), productNo("P3"), gone};
    const struct {
        qint64 no;
        const char *code, *nick;
    } customers[] = {{customerNo("C1"), "C1", "가나상사"}, {customerNo("C2"), "C2", "다라유통"}};
    const char kinds[] = {'A', 'A', 'A', 'D', 'B'};
    int sold = 0;
    dm->write([&] {
        for (int n = 0; n < 1500; ++n) {
            const char k = kinds[uniform(0, 4)];
            if (k != 'B') ++sold;
            const auto& cu = customers[uniform(0, 1)];
            double q = uniform(1, 400) / (uniform(0, 2) ? 1.0 : 1000.0);
            if (k == 'D') q = -q;
            const double price = uniform(-100, 5000) / 10.0;
            db::exec(*dm->Work_Transaction1,
                     "insert into maechul (ch_date, ch_pr_no, ch_cu_no, ch_cucode, ch_cunick, "
                     "ch_salesu, ch_saledan, ch_salesum, ch_gbcode_first, ch_dno) values (:d, "
                     ":pr, :cu, :cc, :cn, :q, :p, :s, :k, :dno)",
                     {{"d", QDate(2026, 12, 1).addDays(uniform(0, 30)).toString(Qt::ISODate)},
                      {"pr", products[uniform(0, 3)]},
                      {"cu", cu.no},
                      {"cc", QString::fromUtf8(cu.code)},
                      {"cn", QString::fromUtf8(cu.nick)},
                      {"q", q},
                      {"p", price},
                      {"s", double(std::llround(q * price * 1.1))},
                      {"k", QString(QChar::fromLatin1(k))},
                      {"dno", 1000 + n}});
        }
    });
    exec({QStringLiteral("delete from product where pr_no = %1").arg(gone)});
    ASSERT_GT(sold, 1000);

    auto* w = open<TReportCommon6_f>("MReportCommon6");
    ASSERT_TRUE(w);
    w->startdate->setDate(QDate(2026, 12, 1));
    ui::GridData& d = w->grid();
    const auto footerValues = [&] {
        std::vector<double> v;
        for (int i = 0; i < int(d.footerSummaries().size()); ++i) v.push_back(d.footerValue(i));
        return v;
    };
    const auto sameBits = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() &&
               std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
    };
    const int rateItem = int(d.groupSummaries().size()) - 1;
    const int salesItem = rateItem - 3;  // the sums of sales, cost and profit come before it
    const int profitItem = rateItem - 1;
    for (int basis : {0, 1}) {
        SCOPED_TRACE(basis);
        w->cmb_cost->setCurrentIndex(basis);
        const std::vector<reports::SalesLine> every =
            reports::salesLines(*dm->List_Transaction1, "2026-12-01", "2026-12-31",
                                *reports::parametersFor(reports::salesProfitReport(), basis));
        std::vector<double> order;
        for (const reports::SalesLine& l : every) order.push_back(double(l.ch_dno));
        const int lines = int(order.size());  // the fixture's own December lines too
        ASSERT_GE(lines, sold);

        w->btn_view->click();
        ASSERT_EQ(d.recordCount(), 500);
        ASSERT_TRUE(d.moreToCome());
        const std::vector<double> all = footerValues();
        EXPECT_EQ(footer(w, "cxGrid1TV1pummyung"), QStringLiteral("%L1 건").arg(lines));
        d.fetchMore();
        EXPECT_EQ(d.recordCount(), 1000);
        EXPECT_TRUE(sameBits(footerValues(), all));
        d.completeRows();
        ASSERT_EQ(d.recordCount(), lines);
        EXPECT_FALSE(d.moreToCome());
        EXPECT_TRUE(sameBits(footerValues(), all));
        std::vector<double> shown;
        for (int r = 0; r < d.recordCount(); ++r)
            shown.push_back(d.number(r, w->column("cxGrid1TV1dno")));
        EXPECT_EQ(shown, order);
        // Each row shows the fields read with its page as the lines read whole hold them.
        for (int r = 0; r < d.recordCount(); r += 7) {
            const reports::SalesLine& l = every[size_t(r)];
            EXPECT_EQ(d.text(r, w->column("cxGrid1TV1gubun")), QString(l.kind)) << r;
            EXPECT_EQ(d.number(r, w->column("cxGrid1TV1unitprice")), l.unitPrice) << r;
            EXPECT_EQ(d.number(r, w->column("cxGrid1TV1cuno")), double(l.cu_no)) << r;
            EXPECT_EQ(d.text(r, w->column("cxGrid1TV1customer")), l.cu_code + u' ' + l.cu_nick)
                << r;
            EXPECT_EQ(d.text(r, w->column("cxGrid1TV1product")),
                      QStringList({l.pr_code, l.pr_pummyung, l.pr_gukuk, l.pr_danwi}).join(u' '))
                << r;
        }

        // Grouped straight after 조회: every line, the same footer, each group's rate of its sums.
        w->btn_view->click();
        ASSERT_TRUE(d.moreToCome());
        w->findChild<QAction*>(QStringLiteral("ac_Groupcustomer"))->trigger();
        EXPECT_EQ(d.recordCount(), lines);
        EXPECT_TRUE(sameBits(footerValues(), all));
        ASSERT_GE(d.groupNodes().size(), 2u);
        for (const ui::GroupNode& n : d.groupNodes())
            EXPECT_EQ(n.summaries[size_t(rateItem)],
                      reports::totalRate(n.summaries[size_t(profitItem)],
                                         n.summaries[size_t(salesItem)]));
        w->findChild<QAction*>(QStringLiteral("ac_Groupempty"))->trigger();
    }
    // A new period empties the grid, and no page of the old lines comes after it.
    w->btn_view->click();
    w->startdate->setDate(QDate(2026, 12, 2));
    EXPECT_EQ(d.recordCount(), 0);
    EXPECT_FALSE(d.moreToCome());
    d.completeRows();
    EXPECT_EQ(d.recordCount(), 0);
}

}  // namespace

namespace {

// Pictures of the three windows and a printed page, for a person to look at. Written only when
// QUORVAN_REPORT_SHOTS names a folder.
TEST_F(CostReportWindows, Shots) {
    const QString dir = qEnvironmentVariable("QUORVAN_REPORT_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures to look at, made when QUORVAN_REPORT_SHOTS names a folder";
    main->resize(1400, 800);
    const auto shoot = [&](reports::ReportForm* w, const QString& name) {
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/cost-") + name + QStringLiteral(".png")));
    };
    auto* movement = open<TReportProduct7_f>("MReportProduct7");
    focusCard(movement, productNo("P1"));
    movement->cmb_cost->setCurrentIndex(1);
    movement->btn_view->click();
    shoot(movement, QStringLiteral("product7"));
    auto* order = open<TReportProduct8_f>("MReportProduct8");
    order->btn_view->click();
    order->findChild<QAction*>(QStringLiteral("ac_GroupProductGroup"))->trigger();
    order->cxGrid1->expandAll();
    shoot(order, QStringLiteral("product8"));
    auto* profit = open<TReportCommon6_f>("MReportCommon6");
    profit->startdate->setDate(QDate(2026, 12, 1));
    profit->btn_view->click();
    profit->findChild<QAction*>(QStringLiteral("ac_Groupcustomer"))->trigger();
    profit->cxGrid1->expandAll();
    shoot(profit, QStringLiteral("common6"));
    print::PrintedDocument doc;
    recorder.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<print::PreviewDialog*>(d)) doc = p->document();
        return int(QDialog::Rejected);
    };
    profit->ac_print->trigger();
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_TRUE(print::renderPageImage(doc, 0, 110).save(dir + "/cost-common6-print.png"));
}

}  // namespace
