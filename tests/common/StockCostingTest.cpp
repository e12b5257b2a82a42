// The stock costing on a real data file: the opening from the look-back sums, the walk in the
// in-day order, both bases and the sign rule, each case read per product and through the range
// pass, which must agree to the last bit.

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <cstring>
#include <map>
#include <random>

#include "common/data/DataFile.h"
#include "common/data/MonthSums.h"
#include "common/stock/StockCosting.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "support/TestData.h"

namespace {

using namespace stock;

struct Row {
    const char* date;
    char kind;  // A B C D, Z an adjustment
    double qty;
    double price = 0;   // ch_saledan
    double amount = 0;  // ch_salesum
};

class StockCostingTest : public testsupport::DataTest {
  protected:
    int product(const QString& code, double su, double baseprice, double inprice,
                const QString& inout = QStringLiteral("I")) {
        int no = 0;
        dm->write([&] {
            no = int(
                db::insertReturning(
                    *dm->Work_Transaction1,
                    "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu, "
                    "pr_baseprice, pr_inprice, pr_safesu, pr_inout, pr_pb_no) values (:c, "
                    ":c, :su, :su, :base, :inp, 0, :io, 0) returning pr_no",
                    {{"c", code}, {"su", su}, {"base", baseprice}, {"inp", inprice}, {"io", inout}})
                    .field(0)
                    .asInt64());
        });
        return no;
    }
    void rows(int pr, const std::vector<Row>& list) {
        dm->write([&] {
            for (const Row& r : list) {
                if (r.kind == 'Z')
                    db::exec(*dm->Work_Transaction1,
                             "insert into product_edit (pe_date, pe_pr_no, pe_su) values (:d, "
                             ":pr, :q)",
                             {{"d", r.date}, {"pr", pr}, {"q", r.qty}});
                else
                    db::exec(*dm->Work_Transaction1,
                             "insert into maechul (ch_date, ch_pr_no, ch_cu_no, ch_salesu, "
                             "ch_saledan, ch_salesum, ch_gbcode_first, ch_dno) values (:d, :pr, "
                             "0, :q, :p, :s, :k, 0)",
                             {{"d", r.date},
                              {"pr", pr},
                              {"q", r.qty},
                              {"p", r.price},
                              {"s", r.amount},
                              {"k", QString(QChar(r.kind))}});
            }
        });
    }
    // The end state per product and through the range of that product's code alone; the two
    // must be the same bits.
    State both(int pr, const QString& code, const QString& start, const QString& end,
               const Parameters& p) {
        const ProductHistory h = productHistory(*dm->List_Transaction1, pr, start, end, p);
        std::vector<ProductStock> r =
            rangeStocks(*dm->List_Transaction1, code, code, start, end, p);
        const std::vector<ProductStock> scanned =
            rangeStocks(*dm->List_Transaction1, code, code, start, end, p, {}, ReadPath::Scan);
        EXPECT_EQ(scanned.size(), r.size());
        if (scanned.size() == 1 && r.size() == 1) {
            EXPECT_EQ(scanned[0].end.qty, r[0].end.qty) << code.toStdString();
            EXPECT_EQ(scanned[0].end.cost, r[0].end.cost) << code.toStdString();
            EXPECT_EQ(scanned[0].period.mc, r[0].period.mc) << code.toStdString();
            EXPECT_EQ(scanned[0].period.jj, r[0].period.jj) << code.toStdString();
        }
        EXPECT_EQ(r.size(), 1u) << code.toStdString();
        const State e = h.end();
        if (r.size() == 1) {
            EXPECT_EQ(r[0].end.qty, e.qty) << code.toStdString();
            EXPECT_EQ(std::memcmp(&r[0].end.cost, &e.cost, sizeof(double)), 0)
                << code.toStdString() << " " << r[0].end.cost << " " << e.cost;
        }
        return h.end();
    }
    // The moving average from the start date, the registered price, and the moving average from
    // the end date with signed values.
    static std::vector<Parameters> bases() {
        Parameters ma, reg, endAnchor;
        reg.basis = Basis::RegisteredPrice;
        endAnchor.anchor = Anchor::EndDate;
        endAnchor.absoluteValues = false;
        return {ma, reg, endAnchor};
    }
    // A generated file: `products` products G000.. with fractional quantities, several
    // movements of each kind on one day, adjustments, over the years 2021 to 2023.
    void generate(int products) {
        std::mt19937 rnd(20240311);
        auto uniform = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rnd);
        };
        std::vector<int> nos;
        dm->write([&] {
            for (int i = 0; i < products; ++i)
                nos.push_back(int(
                    db::insertReturning(
                        *dm->Work_Transaction1,
                        "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu, pr_baseprice, "
                        "pr_inprice, pr_safesu, pr_inout, pr_pb_no) values (:c, :c, :su, :su, :b, "
                        ":i, 0, 'I', 0) returning pr_no",
                        {{"c", QStringLiteral("G%1").arg(i, 3, 10, QChar(u'0'))},
                         {"su", uniform(-20, 50) / 10.0},
                         {"b", double(uniform(-50, 900))},
                         {"i", double(uniform(-10, 900))}})
                        .field(0)
                        .asInt64()));
            const QDate first(2021, 1, 1);
            const char kinds[] = {'A', 'A', 'A', 'B', 'B', 'C', 'D', 'Z'};
            for (int n = 0; n < 6000; ++n) {
                const int pr = nos[uniform(0, products - 1)];
                const QString date = first.addDays(uniform(0, 3 * 365)).toString("yyyy-MM-dd");
                const char k = kinds[uniform(0, 7)];
                double q = uniform(1, 400) / (uniform(0, 1) ? 1.0 : 1000.0);
                if (k == 'C' || k == 'D') q = -q;
                if (k == 'Z') {
                    db::exec(*dm->Work_Transaction1,
                             "insert into product_edit (pe_date, pe_pr_no, pe_su) values (:d, :pr, "
                             ":q)",
                             {{"d", date}, {"pr", pr}, {"q", uniform(0, 1) ? q : -q}});
                    continue;
                }
                const double price = uniform(1, 5000) / 10.0;
                db::exec(
                    *dm->Work_Transaction1,
                    "insert into maechul (ch_date, ch_pr_no, ch_cu_no, ch_salesu, ch_saledan, "
                    "ch_salesum, ch_gbcode_first, ch_dno) values (:d, :pr, 0, :q, :p, :s, :k, 0)",
                    {{"d", date},
                     {"pr", pr},
                     {"q", q},
                     {"p", price},
                     {"s", double(std::llround(q * price * 1.1))},
                     {"k", QString(QChar(k))}});
            }
        });
    }
};

TEST(StockCostingRules, LookBackDate) {
    struct Case {
        const char *start, *end;
        Anchor anchor;
        const char* expected;
    } cases[] = {
        {"2024-01-01", "2024-12-31", Anchor::StartDate, "2024-01-01"},  // 365 days: the period
        {"2023-01-01", "2023-12-31", Anchor::StartDate, "2022-01-01"},  // 364 days: a year back
        {"2024-01-01", "2025-01-01", Anchor::StartDate, "2024-01-01"},  // 366 days
        {"2023-01-01", "2023-12-31", Anchor::EndDate, "2022-12-31"},
        {"2024-03-01", "2024-03-31", Anchor::StartDate, "2023-03-02"},
        {"2024-03-01", "2024-03-31", Anchor::EndDate, "2023-04-01"},
        {"2012-01-01", "2013-03-31", Anchor::StartDate, "2012-01-01"},
        {"2013-01-01", "2013-03-31", Anchor::StartDate, "2012-01-02"},
        {"2024-05-01", "2024-04-01", Anchor::StartDate, "2023-05-02"},  // reversed: short
        {"2024-13-01", "2024-12-31", Anchor::StartDate, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookBackDate(c.start, c.end, c.anchor), QString::fromLatin1(c.expected))
            << c.start << " " << c.end;
}

TEST(StockCostingRules, CostRoundingAndThousandths) {
    Parameters p;
    State s{toQty(2.5), 109.5};
    EXPECT_EQ(usedCost(s, p), 109.5);
    p.costRounding = CostRounding::HalfUpToWhole;
    EXPECT_EQ(usedCost(s, p), 110);
    s.cost = -109.5;  // + 0.5 and cut toward zero
    EXPECT_EQ(usedCost(s, p), -109);
    // 0.1 + 0.2 in thousandths is exactly 0.3.
    EXPECT_EQ(toQty(0.1) + toQty(0.2), toQty(0.3));
}

TEST(StockCostingRules, HalfAwayFromZeroRoundsBothSignsAlike) {
    Parameters p;
    p.costRounding = CostRounding::HalfAwayFromZero;
    const struct {
        double cost, used;
    } cases[] = {{1234.5, 1235}, {1234.49, 1234}, {-2.7, -3},   {-2.5, -3},
                 {-2.49, -2},    {0.5, 1},        {-0.4, -0.0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(usedCost(State{toQty(1), c.cost}, p), c.used) << c.cost;
}

TEST_F(StockCostingTest, CasesOfBothBases) {
    Parameters ma;  // moving average, start anchor, absolute values
    Parameters reg;
    reg.basis = Basis::RegisteredPrice;
    Parameters maSigned = ma;
    maSigned.absoluteValues = false;
    Parameters regSigned = reg;
    regSigned.absoluteValues = false;

    struct Case {
        const char* name;
        double su, base, inprice;
        std::vector<Row> rows;
        const char *start, *end;
        Parameters params;
        double qty, cost;
    };
    const std::vector<Case> cases = {
        // Opening 10, purchase 5 and sale 3 before the period, sale 4 and adjustment -1 in it.
        {"registered",
         10,
         100,
         1000,
         {{"2024-01-05", 'B', 5, 1000, 5500},
          {"2024-01-06", 'A', 3, 2000, 6600},
          {"2024-02-03", 'A', 4, 2000, 8800},
          {"2024-02-04", 'Z', -1}},
         "2024-02-01",
         "2024-02-29",
         reg,
         7,
         1000},
        {"registered, negative price", 7, 0, -1000, {}, "2024-02-01", "2024-02-29", reg, 7, 1000},
        {"registered, signed", 7, 0, -1000, {}, "2024-02-01", "2024-02-29", regSigned, 7, -1000},
        // Opening 10 at 100; a purchase of 10 for 1,200 averages to 110; a sale keeps it.
        {"average",
         10,
         100,
         0,
         {{"2024-03-02", 'B', 10, 120, 1200}, {"2024-03-03", 'A', 4, 200, 800}},
         "2024-03-01",
         "2024-03-31",
         ma,
         16,
         110},
        // The worked example: sales of 4 before the look-back date only move the quantity.
        {"worked example",
         10,
         100,
         0,
         {{"2020-01-01", 'A', 4, 0, 0},
          {"2024-03-02", 'B', 10, 120, 1320},
          {"2024-03-03", 'A', 20, 200, 4000},
          {"2024-03-04", 'B', 2, 130, 286},
          {"2024-03-05", 'B', 5, 130, 650}},
         "2024-03-01",
         "2024-03-31",
         ma,
         3,
         130},
        // 364 days: the purchases of the year before the start are walked, so the sale between
        // them empties the stock and the second purchase sets the cost alone.
        {"364 days walks the year before",
         0,
         0,
         0,
         {{"2022-06-01", 'B', 10, 100, 1000},
          {"2022-06-02", 'A', 10, 0, 0},
          {"2022-06-03", 'B', 10, 200, 2000}},
         "2023-01-01",
         "2023-12-31",
         ma,
         10,
         200},
        // 365 days: the same rows lie before the look-back date and average in the opening.
        {"365 days averages the history",
         0,
         0,
         0,
         {{"2023-06-01", 'B', 10, 100, 1000},
          {"2023-06-02", 'A', 10, 0, 0},
          {"2023-06-03", 'B', 10, 200, 2000}},
         "2024-01-01",
         "2024-12-31",
         ma,
         10,
         150},
        // A sale written before a purchase of the same day still comes after it.
        {"in-day order",
         0,
         0,
         0,
         {{"2024-03-05", 'A', 5, 0, 0}, {"2024-03-05", 'B', 10, 100, 1000}},
         "2024-03-01",
         "2024-03-31",
         ma,
         5,
         100},
        // A return out of that day comes after the sale, an adjustment last: the purchase sees
        // the stock of the day before.
        {"returns and adjustment after the purchase",
         10,
         100,
         0,
         {{"2024-03-05", 'Z', -10},
          {"2024-03-05", 'C', -2, 0, 0},
          {"2024-03-05", 'D', -3, 0, 0},
          {"2024-03-05", 'B', 10, 100, 3000}},
         "2024-03-01",
         "2024-03-31",
         ma,
         11,
         200},
        // A purchase into stock at or below zero takes its own unit price; the next averages
        // with the negative value before it.
        {"purchase into negative stock",
         -10,
         100,
         0,
         {{"2024-03-02", 'B', 5, 120, 600}, {"2024-03-03", 'B', 10, 100, 1000}},
         "2024-03-01",
         "2024-03-31",
         ma,
         5,
         80},
        // Purchases of one day into negative stock come in the order they were written: the
        // first takes its own price, the second averages with the value before it.
        {"same-day purchases by row key",
         -10,
         100,
         0,
         {{"2024-03-02", 'B', 5, 120, 600}, {"2024-03-02", 'B', 10, 100, 1000}},
         "2024-03-01",
         "2024-03-31",
         ma,
         5,
         80},
        {"same-day purchases by row key, written the other way",
         -10,
         100,
         0,
         {{"2024-03-02", 'B', 10, 100, 1000}, {"2024-03-02", 'B', 5, 120, 600}},
         "2024-03-01",
         "2024-03-31",
         ma,
         5,
         120},
        {"purchase to exactly zero",
         -10,
         100,
         0,
         {{"2024-03-02", 'B', 10, 95, 1045}},
         "2024-03-01",
         "2024-03-31",
         ma,
         0,
         95},
        {"negative opening value, absolute",
         10,
         -100,
         0,
         {},
         "2024-03-01",
         "2024-03-31",
         ma,
         10,
         100},
        {"negative opening value, signed",
         10,
         -100,
         0,
         {},
         "2024-03-01",
         "2024-03-31",
         maSigned,
         10,
         -100},
        // Without an opening value the cost stays 0 until the first purchase.
        {"no opening value",
         0,
         0,
         0,
         {{"2024-03-02", 'Z', 5}, {"2024-03-03", 'A', 2, 50, 100}},
         "2024-03-01",
         "2024-03-31",
         ma,
         3,
         0},
        {"empty history", 0, 0, 0, {}, "2024-03-01", "2024-03-31", ma, 0, 0},
        // Returns are stored negative: a return in of -2 raises the stock, a return out lowers
        // it; neither moves the cost. The row dated after the end counts nowhere.
        {"returns",
         10,
         100,
         0,
         {{"2024-03-02", 'D', -2, 0, 0},
          {"2024-03-03", 'C', -3, 0, 0},
          {"2024-04-01", 'B', 100, 1, 100}},
         "2024-03-01",
         "2024-03-31",
         ma,
         9,
         100},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString code = QStringLiteral("C%1").arg(++n, 3, 10, QChar(u'0'));
        const int pr = product(code, c.su, c.base, c.inprice);
        rows(pr, c.rows);
        const State s = both(pr, code, c.start, c.end, c.params);
        EXPECT_EQ(s.quantity(), c.qty) << c.name;
        EXPECT_DOUBLE_EQ(s.cost, c.cost) << c.name;
    }
}

// A date text that is no date, on another product's line and adjustment, fails neither walk nor
// the range pass, and moves nothing of this product.
TEST_F(StockCostingTest, AMalformedDateElsewhereFailsNothing) {
    const int other = product("M0", 0, 0, 0);
    rows(other, {{"2024-3-05", 'B', 5, 100, 500}, {"24-03-06", 'Z', 2}, {"", 'A', 1, 0, 0}});
    const int pr = product("M1", 10, 100, 0);
    rows(pr, {{"2024-03-02", 'B', 10, 120, 1200}});
    for (const Parameters& p : bases()) {
        const State s = both(pr, "M1", "2024-03-01", "2024-03-31", p);
        EXPECT_EQ(s.quantity(), 20);
        if (p.basis == Basis::MovingAverage) EXPECT_DOUBLE_EQ(s.cost, 110);
        EXPECT_NO_THROW(both(other, "M0", "2024-03-01", "2024-03-31", p));
    }
}

TEST_F(StockCostingTest, PerProductStepsAndStateAtADate) {
    const int pr = product("W1", 10, 100, 0);
    rows(pr, {{"2024-03-02", 'B', 10, 120, 1320},
              {"2024-03-03", 'A', 20, 200, 4000},
              {"2024-03-04", 'B', 2, 130, 286}});
    const ProductHistory h =
        productHistory(*dm->List_Transaction1, pr, "2024-03-01", "2024-03-31", Parameters{});
    ASSERT_TRUE(h.found);
    ASSERT_EQ(h.steps.size(), 3u);
    EXPECT_EQ(h.steps[0].after.quantity(), 20);
    EXPECT_DOUBLE_EQ(h.steps[0].after.cost, 116);
    EXPECT_EQ(h.steps[1].after.quantity(), 0);
    EXPECT_EQ(h.steps[1].after.value(), 0);
    EXPECT_EQ(h.steps[2].movement.kind, QChar(u'B'));
    EXPECT_DOUBLE_EQ(h.at("2024-03-03").cost, 116);
    EXPECT_EQ(h.at("2024-02-01").quantity(), 10);
    // A product that does not exist: nothing found, 0 at 0.
    const ProductHistory none =
        productHistory(*dm->List_Transaction1, 999999, "2024-03-01", "2024-03-31", Parameters{});
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.end().qty, 0);
    EXPECT_EQ(none.end().cost, 0);
}

TEST_F(StockCostingTest, RangeComparesCodesAsTextAndLeavesClosedProductsOut) {
    product("A100", 1, 0, 0);
    product("A1500", 2, 0, 0);
    product("A200", 3, 0, 0);
    product("A150", 4, 0, 0, "O");  // closed
    product("A300", 5, 0, 0);
    std::vector<QString> codes;
    for (const ProductStock& s : rangeStocks(*dm->List_Transaction1, "A100", "A200", "2024-01-01",
                                             "2024-01-31", Parameters{}))
        codes.push_back(s.pr_code);
    EXPECT_EQ(codes, (std::vector<QString>{"A100", "A1500", "A200"}));
    EXPECT_TRUE(rangeStocks(*dm->List_Transaction1, "A200", "A100", "2024-01-01", "2024-01-31",
                            Parameters{})
                    .empty());
}

// A generated file: many products, fractional quantities, several movements of each kind on one
// day, adjustments. The range pass and the per-product walk agree on every product.
TEST_F(StockCostingTest, RangePassEqualsPerProductWalkOnAGeneratedFile) {
    const int products = 40;
    generate(products);
    struct Period {
        const char *start, *end;
    } periods[] = {{"2022-03-01", "2022-03-31"},
                   {"2021-01-01", "2023-12-31"},
                   {"2023-02-10", "2023-08-20"},
                   {"2022-06-15", "2022-06-15"}};
    int compared = 0, moved = 0;
    for (const Period& per : periods)
        for (const Parameters& p : bases())
            for (const ReadPath path :
                 {ReadPath::Indexed, ReadPath::Scan, ReadPath::ParallelScan}) {
                const std::vector<ProductStock> all = rangeStocks(
                    *dm->List_Transaction1, "G000", "G999", per.start, per.end, p, {}, path);
                ASSERT_EQ(int(all.size()), products);
                for (const ProductStock& s : all) {
                    const ProductHistory h =
                        productHistory(*dm->List_Transaction1, s.pr_no, per.start, per.end, p);
                    const State e = h.end();
                    EXPECT_EQ(s.end.qty, e.qty) << s.pr_code.toStdString() << " " << per.start;
                    EXPECT_EQ(std::memcmp(&s.end.cost, &e.cost, sizeof(double)), 0)
                        << s.pr_code.toStdString() << " " << per.start << " " << s.end.cost << " "
                        << e.cost;
                    ++compared;
                    if (!h.steps.empty()) ++moved;
                }
            }
    EXPECT_EQ(compared, 4 * 3 * 3 * products);
    EXPECT_GT(moved, compared / 2);  // the walks had movements to agree on
}

// The pass split over several attachments gives every product, its period columns and its end
// state as the single pass does, to the last bit; so it does where the extra attachments cannot be
// made or cannot read, and the pass falls back to the one attachment.
TEST_F(StockCostingTest, SplitPassEqualsSinglePass) {
    const int products = 40;
    generate(products);
    const auto same = [](const std::vector<ProductStock>& a, const std::vector<ProductStock>& b,
                         const char* what) {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string code = a[i].pr_code.toStdString() + " " + what;
            EXPECT_EQ(a[i].pr_no, b[i].pr_no) << code;
            EXPECT_EQ(a[i].pr_code, b[i].pr_code) << code;
            EXPECT_EQ(a[i].end.qty, b[i].end.qty) << code;
            EXPECT_EQ(std::memcmp(&a[i].end.cost, &b[i].end.cost, sizeof(double)), 0)
                << code << " " << a[i].end.cost << " " << b[i].end.cost;
            const PeriodSums &x = a[i].period, &y = b[i].period;
            EXPECT_EQ(std::vector<Qty>({x.mc, x.mi, x.bc, x.bi, x.jj}),
                      std::vector<Qty>({y.mc, y.mi, y.bc, y.bi, y.jj}))
                << code;
        }
    };
    struct Case {
        const char *startCode, *endCode, *start, *end;
    } cases[] = {
        {"G000", "G999", "2022-03-01", "2022-03-31"},
        {"G000", "G999", "2021-01-01", "2023-12-31"},
        {"G005", "G031", "2023-02-10", "2023-08-20"},  // a part of the products
        {"G007", "G009", "2022-06-15", "2022-06-15"},  // three products, lines in every share
    };
    const auto compareAll = [&](const char* what) {
        for (const Case& c : cases)
            for (const Parameters& p : bases()) {
                const auto single = rangeStocks(*dm->List_Transaction1, c.startCode, c.endCode,
                                                c.start, c.end, p, {}, ReadPath::Scan);
                int steps = 0;
                const auto split = rangeStocks(
                    *dm->List_Transaction1, c.startCode, c.endCode, c.start, c.end, p,
                    [&] { ++steps; }, ReadPath::ParallelScan);
                EXPECT_FALSE(single.empty()) << c.startCode << " " << c.start;
                same(split, single, what);
                EXPECT_EQ(steps, int(split.size())) << what;
            }
    };
    compareAll("split");

    // The list's connection stays open under a name that no longer opens a file: every extra
    // attachment fails, and the pass reads on the list's own.
    const QString file = dm->Sale_Database1->databaseName;
    dm->Sale_Database1->databaseName = file + QStringLiteral(".gone");
    compareAll("fallback");
    dm->Sale_Database1->databaseName = file;

    // A file without the line number's index: the readers' statement fails and the single pass
    // stands in.
    exec({"drop index maechul_idx3"});
    compareAll("no line index");
}

// The walks of many products read together give each product the walk of its own, step by step
// and to the last bit, on one attachment, side by side on two, and where the second attachment
// cannot be made; a number without a product gets no walk.
TEST_F(StockCostingTest, WalksReadTogetherEqualWalksOneByOne) {
    generate(40);
    std::vector<qint64> numbers{999999};
    for (const db::Row& r : db::rows(*dm->List_Transaction1, "select pr_no from product"))
        numbers.push_back(r.field(0).asInt64());
    const QString file = dm->Sale_Database1->databaseName;
    int compared = 0;
    for (const auto& [start, end] :
         {std::pair{"2022-03-01", "2022-03-31"}, std::pair{"2021-01-01", "2023-12-31"},
          std::pair{"2022-06-15", "2022-06-15"}})
        for (const Parameters& p : bases()) {
            std::map<qint64, ProductHistory> own;
            for (size_t i = 1; i < numbers.size(); ++i)
                own[numbers[i]] = productHistory(*dm->List_Transaction1, numbers[i], start, end, p);
            for (const char* how : {"one", "side by side", "fallback"}) {
                const bool one = how == std::string("one");
                if (how == std::string("fallback"))
                    dm->Sale_Database1->databaseName = file + QStringLiteral(".gone");
                const auto all = productHistories(*dm->List_Transaction1, numbers, start, end, p,
                                                  one ? ReadPath::Scan : ReadPath::ParallelScan);
                dm->Sale_Database1->databaseName = file;
                ASSERT_EQ(all.size(), numbers.size() - 1) << how;
                EXPECT_FALSE(all.count(999999));
                for (const auto& [no, h] : all) {
                    const ProductHistory& o = own.at(no);
                    const std::string what =
                        std::string(how) + " " + start + " " + std::to_string(no);
                    EXPECT_EQ(h.start.qty, o.start.qty) << what;
                    EXPECT_EQ(std::memcmp(&h.start.cost, &o.start.cost, sizeof(double)), 0) << what;
                    ASSERT_EQ(h.steps.size(), o.steps.size()) << what;
                    for (size_t k = 0; k < h.steps.size(); ++k) {
                        EXPECT_EQ(h.steps[k].movement.key, o.steps[k].movement.key) << what;
                        EXPECT_EQ(h.steps[k].after.qty, o.steps[k].after.qty) << what;
                        EXPECT_EQ(std::memcmp(&h.steps[k].after.cost, &o.steps[k].after.cost,
                                              sizeof(double)),
                                  0)
                            << what;
                    }
                    ++compared;
                }
            }
        }
    EXPECT_EQ(compared, 3 * int(bases().size()) * 3 * 40);
}

// The openings read the years before the walk's year from the yearly sums and the walk's year from
// the monthly sums. Walks whose first month is January, in the first half of the year (the months
// before it added) and in the second half (the months from it on taken off the year) equal, to
// the last bit, the walks read from the monthly sums alone (a file without the yearly sums), after
// the yearly sums followed inserts, lines moved to another product, date and kind, deletes, a
// refill of the months up to one and a refill of all.
TEST_F(StockCostingTest, WalksOnYearlySumsEqualWalksOnMonthlySumsAlone) {
    generate(40);
    std::vector<qint64> numbers;
    for (const db::Row& r :
         db::rows(*dm->List_Transaction1, "select pr_no from product order by pr_no"))
        numbers.push_back(r.field(0).asInt64());
    const auto bits = [](double d) {
        quint64 b;
        std::memcpy(&b, &d, sizeof b);
        return QString::number(b, 16);
    };
    const auto state = [&](const State& s) {
        return QStringLiteral("%1/%2").arg(s.qty).arg(bits(s.cost));
    };
    const auto walk = [&](const ProductHistory& h) {
        const Opening& o = h.opening;
        return QStringLiteral("%1 %2 %3 %4 %5 %6 | %7 | %8 steps to %9")
            .arg(o.before_mcsu)
            .arg(o.before_misu)
            .arg(o.before_bcsu)
            .arg(o.before_bisu)
            .arg(o.before_jjsu)
            .arg(bits(o.before_misum), state(h.start))
            .arg(h.steps.size())
            .arg(state(h.end()));
    };
    // Every walk of every product as each reader gives it: the walks read together (one
    // attachment and side by side), one by one, and the range pass through the products' index.
    const auto seen = [&] {
        QStringList out;
        int opened = 0;
        for (const auto& [start, end] :
             {std::pair{"2022-01-01", "2023-12-31"}, std::pair{"2023-03-01", "2023-03-31"},
              std::pair{"2023-09-10", "2023-12-31"}})
            for (const Parameters& p : bases()) {
                const QString period = QStringLiteral("%1 %2 %3 ")
                                           .arg(start, end)
                                           .arg(int(p.anchor) * 10 + int(p.basis));
                for (const ReadPath path : {ReadPath::Scan, ReadPath::ParallelScan}) {
                    const auto all =
                        productHistories(*dm->List_Transaction1, numbers, start, end, p, path);
                    for (const qint64 no : numbers)
                        out << period + QStringLiteral("together %1: ").arg(no) + walk(all.at(no));
                }
                // One by one, every fifth product: the same statements for each.
                for (size_t i = 0; i < numbers.size(); i += 5) {
                    const qint64 no = numbers[i];
                    const ProductHistory h =
                        productHistory(*dm->List_Transaction1, no, start, end, p);
                    out << period + QStringLiteral("alone %1: ").arg(no) + walk(h);
                    if (h.opening.before_misu != 0) ++opened;
                }
                for (const ProductStock& s : rangeStocks(*dm->List_Transaction1, "G000", "G999",
                                                         start, end, p, {}, ReadPath::Indexed))
                    out << period + QStringLiteral("range %1: ").arg(s.pr_no) + state(s.end);
            }
        // The walks had openings to agree on.
        EXPECT_GT(opened, int(numbers.size()) / 5);
        return out;
    };
    const auto script = [](const char* name) {
        for (const QString& f : datafile::schemaScripts())
            if (f.endsWith(QLatin1String(name))) {
                QFile file(f);
                if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
            }
        return QString();
    };
    const QString step33 = script("33-product-year-sums.sql");
    // The monthly sums' own adding procedure, as a file made before the yearly sums has it.
    const QString monthSums = script("19-month-sums.sql");
    const qsizetype from =
        monthSums.indexOf(QLatin1String("CREATE OR ALTER PROCEDURE product_month_add"));
    const QString monthAdd =
        monthSums.mid(from, monthSums.indexOf(QLatin1String("END^"), from) + 4 - from);
    ASSERT_FALSE(step33.isEmpty());
    ASSERT_GT(from, 0);
    const auto restartReads = [&] {
        dm->List_Transaction1->commit();
        dm->List_Transaction1->startTransaction();
    };
    // The same walks from the monthly sums alone: the file as one made before the yearly sums,
    // which then get them again, made from the months.
    const auto expectSameOnMonthsAlone = [&](const char* what) {
        const QStringList onYears = seen();
        restartReads();
        db::runScript(*dm->Sale_Database1,
                      QStringLiteral("SET TERM ^ ;\n%1\nSET TERM ; ^\n").arg(monthAdd));
        exec({"drop procedure refill_product_year", "drop table product_year"});
        restartReads();
        const QStringList onMonths = seen();
        db::runScript(*dm->Sale_Database1, step33);
        restartReads();
        ASSERT_EQ(onYears.size(), onMonths.size()) << what;
        for (int i = 0; i < onYears.size(); ++i) EXPECT_EQ(onYears[i], onMonths[i]) << what;
    };

    // Added to through the triggers from the file's start: the generated lines.
    exec({"delete from product_year"});
    db::runScript(*dm->Sale_Database1,
                  QStringLiteral("execute procedure refill_product_year(null);"));
    expectSameOnMonthsAlone("the generated lines");

    rows(int(numbers[3]), {{"2022-02-15", 'B', 7.5, 120, 990},
                           {"2022-09-30", 'A', 2.25, 300, 743},
                           {"2022-12-31", 'Z', -1.125},
                           {"2021-12-31", 'D', -3, 100, -330},
                           // months "00" and "13", which a date text may give
                           {"2022-00-15", 'A', 1.5, 100, 165},
                           {"2022-13-01", 'B', 2, 50, 110}});
    exec({"update maechul set ch_pr_no = " + QString::number(numbers[7]) +
              ", ch_date = '2022-10-05' where ch_no in (select first 25 ch_no from maechul "
              "where ch_gbcode_first = 'B' order by ch_no)",
          "update maechul set ch_gbcode_first = 'C', ch_salesu = -ch_salesu where ch_no in "
          "(select first 25 ch_no from maechul where ch_gbcode_first = 'A' and ch_date < "
          "'2022-07-01' order by ch_no desc)",
          "update maechul set ch_date = '2021-11-30', ch_salesum = ch_salesum + 1001 where "
          "mod(ch_no, 13) = 0 and ch_gbcode_first = 'B'",
          "update product_edit set pe_pr_no = " + QString::number(numbers[9]) +
              ", pe_date = '2022-12-01' where mod(pe_no, 4) = 0"});
    exec({"delete from maechul where mod(ch_no, 7) = 0",
          "delete from product_edit where mod(pe_no, 5) = 0"});
    expectSameOnMonthsAlone("lines added, moved to another product, date and kind, and deleted");

    // A deletion of the history up to a month refills the months up to it and their years.
    dm->write([&] {
        db::Transaction& tr = *dm->Work_Transaction1;
        ASSERT_TRUE(datafile::switchMonthSumsOffUntil(tr, 202206));
        for (const char* sql :
             {"delete from maechul where ch_date <= '2021-10-31'",
              "delete from product_edit where pe_date <= '2021-10-31'",
              "update maechul set ch_date = '2022-08-08' where mod(ch_no, 11) = 0 and ch_date < "
              "'2022-03-01'",
              "update maechul set ch_date = '2022-02-02' where mod(ch_no, 17) = 0 and ch_date > "
              "'2022-09-01' and ch_date < '2022-12-31'"})
            db::exec(tr, QString::fromLatin1(sql));
        datafile::refillMonthSumsUntil(tr, 202206, {false, true, false});
    });
    expectSameOnMonthsAlone("a refill of the months up to one");

    dm->write([&] {
        db::Transaction& tr = *dm->Work_Transaction1;
        datafile::switchMonthSumsOff(tr);
        db::exec(tr, QStringLiteral("update maechul set ch_salesu = ch_salesu * 2 where "
                                    "mod(ch_no, 3) = 0"));
        datafile::refillMonthSums(tr);
    });
    expectSameOnMonthsAlone("a writer that switched the sums off and refilled them");
}

// The walks from the products' first movements (the stock and its value over all years) go on from
// month-end states the database keeps. On a generated file with returns, adjustments, deleted
// lines and backdated movements, every product's stock, unit cost, value and period columns are
// those of the full walk, whether the states are made, read back, or partly stale; every path of
// the range pass takes them alike.
class KeptWalkTest : public StockCostingTest {
  protected:
    static constexpr const char* kStart = "2000-01-01";
    // The full walk of each product against the range pass, to the bit for the stock and the
    // unit cost and to the won for the value; the period columns against the walk's movements.
    void expectFullWalk(const char* end, ReadPath path, const std::string& what) {
        const Parameters p;
        const std::vector<ProductStock> all =
            rangeStocks(*dm->List_Transaction1, "G000", "G999", kStart, end, p, {}, path);
        ASSERT_EQ(int(all.size()), products_) << what;
        for (const ProductStock& s : all) {
            const ProductHistory h =
                productHistory(*dm->List_Transaction1, s.pr_no, kStart, end, p);
            const State e = h.end();
            const std::string code = s.pr_code.toStdString() + " " + end + " " + what;
            EXPECT_EQ(s.end.qty, e.qty) << code;
            EXPECT_EQ(std::memcmp(&s.end.cost, &e.cost, sizeof(double)), 0)
                << code << " " << s.end.cost << " " << e.cost;
            EXPECT_EQ(std::llround(s.end.value()), std::llround(e.value())) << code;
            PeriodSums moved;
            for (const Step& step : h.steps) {
                const Qty q = step.movement.qty;
                switch (step.movement.kind.unicode()) {
                    case u'A':
                        moved.mc += q;
                        break;
                    case u'B':
                        moved.mi += q;
                        break;
                    case u'C':
                        moved.bc += q;
                        break;
                    case u'D':
                        moved.bi += q;
                        break;
                    default:
                        moved.jj += q;
                        break;
                }
            }
            EXPECT_EQ(
                std::vector<Qty>({s.period.mc, s.period.mi, s.period.bc, s.period.bi, s.period.jj}),
                std::vector<Qty>({moved.mc, moved.mi, moved.bc, moved.bi, moved.jj}))
                << code;
        }
    }
    qint64 kept(const QString& where = QStringLiteral("1 = 1")) {
        return db::scalar<qint64>(
                   *dm->List_Transaction1,
                   QStringLiteral("select count(*) from product_walk where ") + where)
            .value_or(-1);
    }
    // A product of the generated file by its place.
    qint64 productNo(int place) {
        return db::scalar<qint64>(*dm->List_Transaction1,
                                  "select pr_no from product where pr_code = :c",
                                  {{"c", QStringLiteral("G%1").arg(place, 3, 10, QChar(u'0'))}})
            .value_or(0);
    }
    void change(const QStringList& statements, const db::Params& binds = {}) {
        dm->write([&] {
            for (const QString& sql : statements) {
                db::Params own;
                for (const db::Param& b : binds)
                    if (sql.contains(QLatin1Char(':') + b.name)) own.append(b);
                db::exec(*dm->Work_Transaction1, sql, own);
            }
        });
    }
    int products_ = 40;
};

TEST_F(KeptWalkTest, KeptStatesGiveTheFullWalkToTheWon) {
    generate(products_);
    // Deleted lines and adjustments, so that the walks step over holes.
    change({"delete from maechul where mod(ch_no, 17) = 3",
            "delete from product_edit where "
            "mod(pe_no, 5) = 1"});
    ASSERT_EQ(kept(), 0);
    for (const ReadPath path : {ReadPath::Indexed, ReadPath::Scan, ReadPath::ParallelScan}) {
        const std::string what = std::to_string(int(path));
        change({"delete from product_walk"});
        expectFullWalk("2024-06-30", path, "made " + what);
        if (path != ReadPath::Indexed) {
            // A state at the end of each year walked and of the last month before the end's.
            EXPECT_EQ(kept("pw_month = 202405"), products_) << what;
            EXPECT_GT(kept("pw_month = 202212"), products_ / 2) << what;
            EXPECT_EQ(kept("mod(pw_month, 100) not in (12, 5)"), 0) << what;
        }
        expectFullWalk("2024-06-30", path, "read back " + what);
        // An end within the kept years goes on from an earlier state.
        expectFullWalk("2023-06-15", path, "earlier end " + what);
        expectFullWalk("2022-01-20", path, "earlier end " + what);
    }
    // Backdated: a purchase, a return, an adjustment and a deleted line in 2022, an opening
    // price changed; the stale states go at once, the next read walks them again.
    const qint64 a = productNo(1), b = productNo(2), c = productNo(3), d = productNo(4),
                 e = productNo(5);
    change({"insert into maechul (ch_date, ch_pr_no, ch_cu_no, ch_salesu, ch_saledan, "
            "ch_salesum, ch_gbcode_first, ch_dno) values ('2022-02-10', :a, 0, 7.5, 321.4, "
            "2652, 'B', 0)",
            "insert into maechul (ch_date, ch_pr_no, ch_cu_no, ch_salesu, ch_saledan, "
            "ch_salesum, ch_gbcode_first, ch_dno) values ('2022-03-01', :b, 0, -2, 100, -220, "
            "'D', 0)",
            "insert into product_edit (pe_date, pe_pr_no, pe_su) values ('2022-07-31', :c, -3.25)",
            "delete from maechul where ch_no = (select min(ch_no) from maechul where ch_pr_no = :d "
            "and ch_gbcode_first = 'B' and ch_date >= '2022-01-01')",
            "update product set pr_baseprice = pr_baseprice + 17 where pr_no = :e"},
           {{"a", a}, {"b", b}, {"c", c}, {"d", d}, {"e", e}});
    EXPECT_EQ(kept(QStringLiteral("pw_pr_no = %1 and pw_month >= 202202").arg(a)), 0);
    EXPECT_EQ(kept(QStringLiteral("pw_pr_no = %1 and pw_month >= 202203").arg(b)), 0);
    EXPECT_EQ(kept(QStringLiteral("pw_pr_no = %1 and pw_month >= 202207").arg(c)), 0);
    EXPECT_EQ(kept(QStringLiteral("pw_pr_no = %1").arg(e)), 0);
    EXPECT_GT(kept(QStringLiteral("pw_pr_no = %1 and pw_month < 202202").arg(a)), 0);
    for (const ReadPath path : {ReadPath::Scan, ReadPath::Indexed})
        expectFullWalk("2024-06-30", path, "after the backdated changes");
    EXPECT_EQ(kept(QStringLiteral("pw_pr_no = %1 and pw_month = 202405").arg(a)), 1);
}

// More products than are read one by one: their latest states come from one grouped pass.
TEST_F(KeptWalkTest, ManyProductsGoOnFromTheirLatestStates) {
    products_ = 260;
    generate(products_);
    expectFullWalk("2024-06-30", ReadPath::Scan, "made");
    EXPECT_EQ(kept("pw_month = 202405"), products_);
    change({"insert into product_edit (pe_date, pe_pr_no, pe_su) values ('2023-11-30', :a, 4)"},
           {{"a", productNo(7)}});
    expectFullWalk("2023-06-15", ReadPath::ParallelScan, "read back at an earlier end");
}

// A backdated save after a read gives the new figures on the next read, and a save of a month
// no state has reached leaves the kept states alone.
TEST_F(KeptWalkTest, BackdatedSaveAfterAReadGivesTheNewFigures) {
    products_ = 1;
    const int pr = product("G000", 10, 100, 0);
    rows(pr, {{"2023-01-05", 'B', 10, 120, 1200},
              {"2023-02-01", 'A', 4, 200, 800},
              {"2023-05-10", 'B', 6, 150, 900}});
    const Parameters p;
    const auto read = [&] {
        const auto all = rangeStocks(*dm->List_Transaction1, "G000", "G000", kStart, "2024-01-31",
                                     p, {}, ReadPath::Scan);
        return all.at(0).end;
    };
    // 10 at 100, + 10 for 1,200: 110; - 4: 16 at 110; + 6 for 900: (900 + 1,760) / 22.
    State s = read();
    EXPECT_EQ(s.qty, toQty(22));
    EXPECT_DOUBLE_EQ(s.cost, 2660.0 / 22);
    EXPECT_EQ(kept(), 1);  // the last month before the end's
    EXPECT_EQ(read().cost, s.cost);
    // A purchase in March, between the states' months, before the May purchase.
    rows(pr, {{"2023-03-15", 'B', 4, 130, 520}});
    EXPECT_EQ(kept(), 0);
    s = read();
    // 16 at 110 + 4 for 520: 20 at 114; + 6 for 900: (900 + 2,280) / 26.
    EXPECT_EQ(s.qty, toQty(26));
    EXPECT_DOUBLE_EQ(s.cost, 3180.0 / 26);
    expectFullWalk("2024-01-31", ReadPath::Indexed, "after the save");
    // A movement after the last kept month stales nothing and is walked on top.
    const qint64 before = kept();
    rows(pr, {{"2024-01-20", 'A', 1, 200, 200}});
    EXPECT_EQ(kept(), before);
    EXPECT_EQ(read().qty, toQty(25));
}

}  // namespace
