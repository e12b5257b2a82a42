// The stock-cost reports' rules apart from their windows: each report's stock parameters, the
// expected order rule, the sales profit's period limit, line cost, profit and rates, and the
// costing of sale lines with one walk per product against a walk per line.

#include <gtest/gtest.h>

#include <QDate>
#include <cstring>
#include <map>
#include <random>
#include <tuple>

#include "platform/db/Rows.h"
#include "reports/CostReportRules.h"
#include "support/TestData.h"

using namespace reports;
using money::Decimal3;
using money::Won;

// Checks the figures of the stock-cost reports at three levels: pure rules on written-out cases,
// the costing of stored lines and products against a second way of reading or walking them, and
// the rates placed in a grid's summaries. Stock parameters come from parametersFor, which joins a
// report with a chosen basis, and are handed on to salesLines, stock::productHistory or
// expectedOrderRows. The fixtures write products and lines through Work_Transaction1 and the
// reports read them through List_Transaction1. Where two paths must agree, costs are compared bit
// for bit, so even a changed order of additions would show.
TEST(CostReportRules, EachReportValuesStockWithItsOwnParameters) {
    const struct {
        const CostReportKind* report;
        const char* className;
        stock::Anchor anchor;
        bool absoluteValues;
        stock::CostRounding rounding;
    } cases[] = {
        {&stockMovementReport(), "TReportProduct7_f", stock::Anchor::StartDate, true,
         stock::CostRounding::None},
        {&expectedOrderReport(), "TReportProduct8_f", stock::Anchor::EndDate, false,
         stock::CostRounding::None},
        {&salesProfitReport(), "TReportCommon6_f", stock::Anchor::StartDate, false,
         stock::CostRounding::HalfAwayFromZero},
    };
    EXPECT_EQ(costBasisItems(), (QStringList{"등록단가", "이동평균법"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_EQ(c.report->className, QLatin1String(c.className));
        // The index is the position in costBasisItems: 0 is the registered price, 1 the moving
        // average.
        const std::optional<stock::Parameters> reg = parametersFor(*c.report, 0);
        const std::optional<stock::Parameters> ma = parametersFor(*c.report, 1);
        ASSERT_TRUE(reg && ma);
        EXPECT_EQ(reg->basis, stock::Basis::RegisteredPrice);
        EXPECT_EQ(ma->basis, stock::Basis::MovingAverage);
        // Anchor, signs and rounding belong to the report, so they must be the same whichever
        // basis is chosen.
        for (const stock::Parameters& p : {*reg, *ma}) {
            EXPECT_EQ(p.anchor, c.anchor);
            EXPECT_EQ(p.absoluteValues, c.absoluteValues);
            EXPECT_EQ(p.costRounding, c.rounding);
        }
        // A typed text that is no item chooses no basis rather than dropping the condition.
        EXPECT_FALSE(parametersFor(*c.report, -1));
        // One past the last of the two items.
        EXPECT_FALSE(parametersFor(*c.report, 2));
    }
}

// The shortfall is the safety stock less the stock, and only when there is one does the order add
// the period's sales to it: stock 3 with safety 10 and sales 25 gives 7 short and 32 to order. At
// a stock of exactly 10 nothing is ordered, although the 25 were sold. Values are quantity times
// unit cost, so a cost of 0 leaves the quantities standing and a negative price gives negative
// values.
TEST(CostReportRules, ExpectedOrderCountsTheShortfallOnlyBelowTheSafetyStock) {
    const struct {
        const char* name;
        double stock, cost, safe, sales;
        double stockValue, shortQty, shortValue, orderQty, orderValue;
    } cases[] = {
        {"short", 3, 1000, 10, 25, 3000, 7, 7000, 32, 32000},
        {"at the safety stock", 10, 1000, 10, 25, 10000, 0, 0, 0, 0},
        {"above it", 12, 1000, 10, 25, 12000, 0, 0, 0, 0},
        {"negative stock", -4, 100, 0, 6, -400, 4, 400, 10, 1000},
        {"no cost", 3, 0, 10, 25, 0, 7, 0, 32, 0},
        {"negative registered price", 3, -1000, 10, 0, -3000, 7, -7000, 7, -7000},
        {"fractions in thousandths", 9.7, 10, 10, 0.1, 97, 0.3, 3, 0.4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExpectedOrder o =
            expectedOrder(stock::toQty(c.stock), c.cost, c.safe, stock::toQty(c.sales));
        EXPECT_DOUBLE_EQ(o.stockValue, c.stockValue);
        // Exact on purpose: 10 - 9.7 in plain doubles is slightly more than 0.3, so the quantities
        // must be subtracted in whole thousandths to pass. The values, being products with a cost,
        // are only compared to within a few last bits.
        EXPECT_EQ(o.shortQty, c.shortQty);
        EXPECT_DOUBLE_EQ(o.shortValue, c.shortValue);
        EXPECT_EQ(o.orderQty, c.orderQty);
        EXPECT_DOUBLE_EQ(o.orderValue, c.orderValue);
    }
}

// The limit is on the distance between the two dates, not on the days counted: 1 January to 1
// February is 31 apart and passes, one day more is refused. February 2024 has 29 days, so 1
// February to 3 March is 29 + 2 = 31. The registered price has no such limit, and on the moving
// average a text that is no date is refused.
TEST(CostReportRules, SalesProfitWalksAtMost31DaysOnTheMovingAverage) {
    const struct {
        const char *start, *end;
        stock::Basis basis;
        bool allowed;
    } cases[] = {
        {"2024-01-01", "2024-02-01", stock::Basis::MovingAverage, true},  // 31 days apart
        {"2024-01-01", "2024-02-02", stock::Basis::MovingAverage, false},
        {"2024-02-01", "2024-03-03", stock::Basis::MovingAverage, true},  // leap February
        {"2024-05-01", "2024-04-01", stock::Basis::MovingAverage, true},  // reversed: no lines
        {"2024-01-01", "2024-12-31", stock::Basis::RegisteredPrice, true},
        {"2024-13-01", "2024-12-31", stock::Basis::MovingAverage, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(salesProfitPeriodAllowed(c.start, c.end, c.basis), c.allowed)
            << c.start << " " << c.end;
    // The message keeps to two lines, separated by one line break.
    EXPECT_EQ(salesProfitPeriodMessage().split(u'\n').size(), 2);
}

// Two roundings follow each other: first the unit cost to whole won, then its product with the
// quantity. 1234.5 becomes 1235 and times 2 gives 2470, where rounding only the product would give
// 2469. Profit is the sales less that cost, and the rate is profit / sales * 100: a return of -2
// at 800 costs -1600, leaving -400 on sales of -2000, a rate of 20.
TEST(CostReportRules, LineCostRoundsTheUnitCostHalfAwayFromZero) {
    // The sales profit report is the one of the three that rounds half away from zero; the
    // parameters of another report would leave the unit cost unrounded.
    const stock::Parameters p = *parametersFor(salesProfitReport(), 1);
    const struct {
        const char* name;
        double qty, sales, unitCost;
        qint64 cost, profit;
        double rate;
    } cases[] = {
        {"half up", 2, 3000, 1234.5, 2470, 530, 530.0 / 3000 * 100},
        {"below half", 2, 3000, 1234.49, 2468, 532, 532.0 / 3000 * 100},
        // A negative cost rounds away from zero as a positive one does, not toward it.
        {"negative", 2, 10, -2.7, -6, 16, 160},
        {"negative half", 2, 10, -2.5, -6, 16, 160},
        {"return in", -2, -2000, 800, -1600, -400, 20},
        {"fraction of a quantity", 0.5, 1000, 1001, 501, 499, 49.9},  // 500.5 rounds to 501
        {"no sales", 3, 0, 100, 300, -300, 0},
        {"no profit", 3, 300, 100, 300, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LineProfit l =
            lineProfit(Decimal3::fromDouble(c.qty), Won::fromDouble(c.sales), c.unitCost, p);
        EXPECT_EQ(l.cost.value(), c.cost);
        EXPECT_EQ(l.profit.value(), c.profit);
        EXPECT_DOUBLE_EQ(l.rate, c.rate);
    }
}

// With no sales the total differs from a single line: a loss on sales of 0 gives -100 here, while
// lineProfit gives a rate of 0 for the same case. No sales and no profit give 0, so nothing is
// divided by zero.
TEST(CostReportRules, TotalRateIsTheRateOfTheSums) {
    const struct {
        double profit, sales, rate;
    } cases[] = {
        {1912, 9000, 1912.0 / 9000 * 100},
        {0, 9000, 0},
        {0, 0, 0},
        {-500, 0, -100},
        {500, -2000, -25},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(totalRate(c.profit, c.sales), c.rate) << c.profit << " " << c.sales;
}

namespace {

// Writes products and maechul lines with the least a report needs. Kinds are A for a sale, B for a
// purchase, C for goods returned to the supplier and D for goods returned by the customer, and
// callers pass the quantities of C and D as negative numbers.
class SalesLinesTest : public testsupport::DataTest {
  protected:
    // su is the opening stock, base its unit price for the moving average, and inprice the
    // registered price. With su 5 and base 100 the walk starts from a value of 500. The code
    // doubles as the product name, and the safety stock is 0.
    qint64 product(const QString& code, double su, double base, double inprice) {
        qint64 no = 0;
        dm->write([&] {
            // The number is taken from the insert itself, so callers can tie lines to the product
            // without looking it up.
            no = db::insertReturning(
                     *dm->Work_Transaction1,
                     "insert into product (pr_code, pr_pummyung, pr_su, pr_nowsu, pr_baseprice, "
                     "pr_inprice, pr_safesu, pr_inout, pr_pb_no) values (:c, :c, :su, :su, :b, "
                     ":i, 0, 'I', 0) returning pr_no",
                     {{"c", code}, {"su", su}, {"b", base}, {"i", inprice}})
                     .field(0)
                     .asInt64();
        });
        return no;
    }
    // The moving average uses sum / qty rather than price: 10 bought at a price of 1000 with a sum
    // of 11000 cost 1100 each. dno is the deal number, which settles the order of lines within a
    // day. The date is stored as the text given, so malformed dates can be written too.
    void line(qint64 pr, const QString& date, char kind, double qty, double price, double sum,
              qint64 dno = 0) {
        dm->write([&] {
            db::exec(*dm->Work_Transaction1,
                     "insert into maechul (ch_date, ch_pr_no, ch_cu_no, ch_salesu, ch_saledan, "
                     "ch_salesum, ch_gbcode_first, ch_dno) values (:d, :pr, 0, :q, :p, :s, :k, "
                     ":dno)",
                     {{"d", date},
                      {"pr", pr},
                      {"q", qty},
                      {"p", price},
                      {"s", sum},
                      {"k", QString(QChar::fromLatin1(kind))},
                      {"dno", dno}});
        });
    }
};

// The worked example: the sale of the 3rd is costed after the purchase of its day, although it
// was entered first; a line whose product row is gone costs 0 although lines without a product
// were bought.
TEST_F(SalesLinesTest, EachLineTakesTheAverageAfterTheLastMovementOfItsDate) {
    // The opening stock is 0, so the first purchase alone sets the average: 11000 / 10 = 1100. The
    // sale of 2 leaves 8 worth 8800; the purchase of 13200 on the 3rd makes that 22000 for 18, and
    // this cost holds for both the sale of that day and the return on the 4th.
    const qint64 pr = product("P1", 0, 0, 900);
    line(pr, "2024-05-01", 'B', 10, 1000, 11000, 1);
    line(pr, "2024-05-02", 'A', 2, 1500, 3000, 2);
    line(pr, "2024-05-03", 'A', 4, 1500, 6000, 3);
    line(pr, "2024-05-03", 'B', 10, 1200, 13200, 4);
    line(pr, "2024-05-04", 'D', -1, 1500, -1500, 5);
    // Costs 500 / 10 = 50 a piece, the figure that would turn up in lines[1] if a missing product
    // were walked as product number 0.
    line(0, "2024-05-01", 'B', 10, 50, 500, 6);  // no product
    // Deleted after its line is written, so the line keeps a number that no product row has. The
    // opening 5 at 100 and the registered price of 100 must then not give a cost on either basis.
    const qint64 gone = product("P2", 5, 100, 100);
    line(gone, "2024-05-02", 'A', 1, 700, 700, 7);
    exec({QStringLiteral("delete from product where pr_no = %1").arg(gone)});

    const stock::Parameters ma = *parametersFor(salesProfitReport(), 1);
    const stock::Parameters reg = *parametersFor(salesProfitReport(), 0);
    const struct {
        const stock::Parameters* p;
        std::vector<double> costs;  // per line in date and deal order
    } cases[] = {
        {&ma, {1100, 0, 22000.0 / 18, 22000.0 / 18}},
        {&reg, {900, 0, 900, 900}},
    };
    for (const auto& c : cases) {
        const std::vector<SalesLine> lines =
            salesLines(*dm->List_Transaction1, "2024-05-01", "2024-05-31", *c.p);
        // Purchases are not sales lines: of the seven lines written only the A and D ones return,
        // two of them on the 2nd in the order of their deals.
        ASSERT_EQ(lines.size(), c.costs.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_DOUBLE_EQ(lines[i].unitCost, c.costs[i]) << i;
        EXPECT_FALSE(lines[1].productFound);
        EXPECT_EQ(lines[1].pb_no, 0);
        EXPECT_EQ(lines[3].kind, QChar(u'D'));
    }
    const std::vector<SalesLine> lines =
        salesLines(*dm->List_Transaction1, "2024-05-01", "2024-05-31", ma);
    // By hand: 1100 * 2 = 2200, and 22000 / 18 rounds to 1222, times 4 is 4888, together 7088.
    // Sales of 3000 + 6000 = 9000 leave 1912, or 21.24 percent.
    Won cost, profit, sales;
    for (const SalesLine& l : {lines[0], lines[2]}) {
        const LineProfit lp =
            lineProfit(Decimal3::fromDouble(l.qty), Won::fromDouble(l.amount), l.unitCost, ma);
        cost += lp.cost;
        profit += lp.profit;
        sales += Won::fromDouble(l.amount);
    }
    EXPECT_EQ(cost.value(), 7088);
    EXPECT_EQ(profit.value(), 1912);
    EXPECT_NEAR(totalRate(double(profit.value()), double(sales.value())), 21.24, 0.005);
    // A start after the end: no lines.
    EXPECT_TRUE(salesLines(*dm->List_Transaction1, "2024-05-31", "2024-05-01", ma).empty());
}

// On a generated file, the one walk per product gives every line the very bits that a walk of
// its own, ending at the line's date, gives.
TEST_F(SalesLinesTest, OneWalkPerProductEqualsAWalkPerLine) {
    // The fixed seed gives the same rows on every run of one build. Other standard libraries may
    // map the numbers differently, so no check below names a generated value.
    std::mt19937 rnd(20240501);
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rnd);
    };
    std::vector<qint64> products;
    // Opening stocks, base prices and registered prices may be negative, which sends the walks
    // through values below zero as well.
    for (int i = 0; i < 12; ++i)
        products.push_back(product(QStringLiteral("S%1").arg(i), uniform(-20, 50) / 10.0,
                                   uniform(-50, 900), uniform(-10, 900)));
    // Sales and purchases are listed twice to make them twice as frequent. Z is no kind of line
    // but marks a stock adjustment, which goes to product_edit instead.
    const char kinds[] = {'A', 'A', 'B', 'B', 'C', 'D', 'Z'};
    const QDate first(2023, 3, 1);
    dm->write([&] {
        // The dates run from 2023-03-01 over 461 days to 2024-06-03, so the periods tested below
        // have movements before them as well as inside them.
        for (int n = 0; n < 1500; ++n) {
            const qint64 pr = products[uniform(0, int(products.size()) - 1)];
            const QString date = first.addDays(uniform(0, 460)).toString("yyyy-MM-dd");
            const char k = kinds[uniform(0, 6)];
            // About half the quantities are whole and half are in thousandths, so the averages
            // hardly ever come out even and any difference in calculation reaches the last bits.
            double q = uniform(1, 400) / (uniform(0, 1) ? 1.0 : 1000.0);
            if (k == 'Z') {
                db::exec(*dm->Work_Transaction1,
                         "insert into product_edit (pe_date, pe_pr_no, pe_su) values (:d, :pr, "
                         ":q)",
                         {{"d", date}, {"pr", pr}, {"q", uniform(0, 1) ? q : -q}});
                continue;
            }
            // Turned negative before the sum is worked out, so the sum of a return is negative as
            // well.
            if (k == 'C' || k == 'D') q = -q;
            const double price = uniform(1, 5000) / 10.0;
            db::exec(*dm->Work_Transaction1,
                     "insert into maechul (ch_date, ch_pr_no, ch_cu_no, ch_salesu, ch_saledan, "
                     "ch_salesum, ch_gbcode_first, ch_dno) values (:d, :pr, 0, :q, :p, :s, :k, "
                     ":dno)",
                     {{"d", date},
                      {"pr", pr},
                      {"q", q},
                      {"p", price},
                      {"s", double(std::llround(q * price * 1.1))},
                      {"k", QString(QChar::fromLatin1(k))},
                      {"dno", n}});
        }
    });
    // Date texts that are no dates, which neither walk may count differently.
    dm->write([&] {
        // These are purchases, so a walk that counted one of them where the other did not would
        // end with another average and fail the comparison.
        for (const char* bad : {"2024-3-05", "24-03-06", ""})
            db::exec(*dm->Work_Transaction1,
                     "insert into maechul (ch_date, ch_pr_no, ch_cu_no, ch_salesu, ch_saledan, "
                     "ch_salesum, ch_gbcode_first, ch_dno) values (:d, :pr, 0, 3, 100, 330, 'B', "
                     "0)",
                     {{"d", QString::fromLatin1(bad)}, {"pr", products[0]}});
    });
    const stock::Parameters p = *parametersFor(salesProfitReport(), 1);
    int compared = 0;
    // The periods stay within the 31 days the report allows on the moving average, and take in a
    // leap February, a single day and a change of year.
    for (const auto& [start, end] :
         {std::pair{"2024-03-01", "2024-03-31"}, std::pair{"2024-02-01", "2024-03-03"},
          std::pair{"2024-06-01", "2024-06-01"}, std::pair{"2023-12-01", "2024-01-01"}}) {
        for (const SalesLine& l : salesLines(*dm->List_Transaction1, start, end, p)) {
            // The separate walk keeps the period's start, because the start date is this report's
            // anchor; only its end moves to the line's date. A different start could change where
            // the walk begins and with it the cost.
            const stock::State own =
                stock::productHistory(*dm->List_Transaction1, l.pr_no, start, l.date, p).end();
            // Compares the bytes of the doubles: unlike ==, this also tells 0 from -0.
            EXPECT_EQ(std::memcmp(&own.cost, &l.unitCost, sizeof(double)), 0)
                << l.date.toStdString() << " " << l.pr_no << " " << own.cost << " " << l.unitCost;
            ++compared;
        }
    }
    // Keeps the test from passing on no lines at all, as the loop would if the periods came back
    // empty.
    EXPECT_GT(compared, 100);
}

// The period's lines read in shares of its dates on several attachments are the lines the one
// attachment reads, field by field and cost by cost: lines on the days where the shares meet,
// date texts that are no dates but lie between the period's texts, and a second attachment that
// cannot be made.
TEST_F(SalesLinesTest, LinesReadSideBySideEqualLinesReadOnOneAttachment) {
    // The opening stock and the registered price differ plainly (100 against 900), and the second
    // product has a negative price, so costs mixed up between products or bases would show.
    const qint64 a = product("SA", 5, 100, 900);
    const qint64 b = product("SB", 0, 0, -400);
    int dno = 0;
    // Every day has a purchase and a sale of one product and a sale or return of the other, so
    // wherever the days are divided there are lines on both sides of the cut.
    for (int day = 1; day <= 31; ++day) {
        const QString date = QStringLiteral("2024-03-%1").arg(day, 2, 10, QChar(u'0'));
        line(a, date, 'B', 4, 1000 + day, 4400 + day, ++dno);
        line(a, date, 'A', 1, 1500, 1500, ++dno);
        line(b, date, day % 3 ? 'A' : 'D', day % 3 ? 2 : -1, 700, day % 3 ? 1400 : -700, ++dno);
    }
    // In text order "2024-03-1" comes just before the 10th, "2024-03-1x" after the 19th,
    // "2024-03-2a" after the 29th and "2024-03-3" before the 30th. A division by calendar days has
    // to give each of them to exactly one share.
    for (const char* odd : {"2024-03-1", "2024-03-1x", "2024-03-2a", "2024-03-3"})
        line(a, QString::fromLatin1(odd), 'A', 1, 1500, 1500, ++dno);
    line(b, "2024-02-29", 'A', 1, 700, 700, ++dno);  // before the period
    line(b, "2024-04-01", 'A', 1, 700, 700, ++dno);  // after it
    // Kept so that the name can be put back after each reading with a false one.
    const QString file = dm->Sale_Database1->databaseName;
    for (int item : {0, 1}) {
        const stock::Parameters p = *parametersFor(salesProfitReport(), item);
        for (const auto& [start, end] :
             {std::pair{"2024-03-01", "2024-03-31"}, std::pair{"2024-03-08", "2024-03-09"},
              std::pair{"2024-03-16", "2024-03-16"}}) {
            // Scan is the reference: it reads on the one attachment and is taken with the right
            // database name in place.
            const std::vector<SalesLine> one =
                salesLines(*dm->List_Transaction1, start, end, p, stock::ReadPath::Scan);
            // Two empty results would be equal and prove nothing.
            ASSERT_FALSE(one.empty()) << start;
            for (const char* how : {"side by side", "fallback"}) {
                // With this name no further attachment can be opened, while the one behind
                // List_Transaction1 is already connected. The parallel reading must then still
                // deliver all lines.
                if (how == std::string("fallback"))
                    dm->Sale_Database1->databaseName = file + QStringLiteral(".gone");
                const std::vector<SalesLine> split = salesLines(*dm->List_Transaction1, start, end,
                                                                p, stock::ReadPath::ParallelScan);
                // Restored before any check, since a failing ASSERT leaves the test at once and
                // would otherwise leave the false name behind.
                dm->Sale_Database1->databaseName = file;
                // Must hold before the loop, which uses one index for both lists.
                ASSERT_EQ(split.size(), one.size()) << how << " " << start;
                for (size_t i = 0; i < one.size(); ++i) {
                    const std::string what =
                        std::string(how) + " " + start + " line " + std::to_string(one[i].ch_no);
                    EXPECT_EQ(split[i].ch_no, one[i].ch_no) << what;
                    EXPECT_EQ(split[i].date, one[i].date) << what;
                    EXPECT_EQ(split[i].kind, one[i].kind) << what;
                    EXPECT_EQ(split[i].qty, one[i].qty) << what;
                    EXPECT_EQ(split[i].amount, one[i].amount) << what;
                    EXPECT_EQ(split[i].pr_no, one[i].pr_no) << what;
                    EXPECT_EQ(split[i].productFound, one[i].productFound) << what;
                    EXPECT_EQ(std::memcmp(&split[i].unitCost, &one[i].unitCost, sizeof(double)), 0)
                        << what << " " << split[i].unitCost << " " << one[i].unitCost;
                }
            }
        }
    }
    // The whole month holds every sale and return in of its texts, the odd ones included.
    EXPECT_EQ(salesLines(*dm->List_Transaction1, "2024-03-01", "2024-03-31",
                         *parametersFor(salesProfitReport(), 0), stock::ReadPath::ParallelScan)
                  .size(),
              size_t(31 * 2 + 4));
}

// Lines read without their texts take, page by page or all at once, the very texts the lines
// read with them hold: Korean texts and quotes, lines that share a number (the number is no
// constraint), every line of a text repeated, and a line deleted after the reading, which keeps
// empty texts.
TEST_F(SalesLinesTest, LinesReadWithoutTheirTextsTakeThemLater) {
    // The two products alternate, the first on odd n and the second on even n.
    const qint64 a = product("TA", 5, 100, 900);
    const qint64 b = product("TB", 0, 0, -400);
    const QString customers[] = {"가나상사", "O'Neil 100%", "", "다라유통"};
    dm->write([&] {
        // The 60 lines cover days 1 to 28, so days 1 to 4 hold three lines and the others two.
        // Employee name, pr_gukuk and unit price differ for each n, while customers and product
        // names repeat, so a text given to the wrong line is noticed.
        for (int n = 0; n < 60; ++n)
            db::exec(*dm->Work_Transaction1,
                     "insert into maechul (ch_date, ch_pr_no, ch_cu_no, ch_cucode, ch_cunick, "
                     "ch_da_no, ch_dacode, ch_daname, ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, "
                     "ch_pr_danwi, ch_salesu, ch_saledan, ch_salesum, ch_gbcode_first, ch_dno) "
                     "values (:d, :pr, :cu, :cc, :cn, :da, :dc, :dn, :pc, :pp, :pg, :pd, 1, :up, "
                     "100, :k, :dno)",
                     {{"d", QStringLiteral("2024-03-%1").arg(1 + n % 28, 2, 10, QChar(u'0'))},
                      {"pr", n % 2 ? a : b},
                      {"cu", n % 4},
                      {"cc", QStringLiteral("C%1").arg(n % 4)},
                      {"cn", customers[n % 4]},
                      {"da", n % 3},
                      {"dc", QStringLiteral("E%1").arg(n % 3)},
                      {"dn", QStringLiteral("사원 %1").arg(n)},
                      {"pc", n % 2 ? "TA" : "TB"},
                      {"pp", QStringLiteral("품명 %1").arg(n % 5)},
                      {"pg", QStringLiteral("%1ml").arg(n * 10)},
                      {"pd", n % 2 ? "병" : "개"},
                      {"k", n % 7 ? "A" : "D"},
                      {"up", 100 + n * 1.5},
                      {"dno", n}});
    });
    // Two pairs of lines of one number each, with their own texts.
    exec(
        {"update maechul set ch_no = (select min(ch_no) from maechul where ch_dno in (3, 4)) "
         "where ch_dno in (3, 4)",
         "update maechul set ch_no = (select min(ch_no) from maechul where ch_dno in (10, 41)) "
         "where ch_dno in (10, 41)"});
    auto& tr = *dm->List_Transaction1;
    const QString start = "2024-03-01", end = "2024-03-31";
    // The eight texts a line takes later. Of two lines that share a number, 3 and 4 for instance,
    // one has 30ml and the other 40ml, so a lookup by ch_no alone would give at least one of them
    // wrong texts.
    const auto textsOf = [](const SalesLine& l) {
        return QStringList{l.cu_code, l.cu_nick,     l.da_code,  l.da_name,
                           l.pr_code, l.pr_pummyung, l.pr_gukuk, l.pr_danwi};
    };
    // Compared together with the texts, because these fields too have to be right once the details
    // are read. The unit price is 100 + 1.5 * n, different for each line.
    const auto shownNumbers = [](const SalesLine& l) {
        return std::tuple{l.kind, l.unitPrice, l.cu_no, l.da_no};
    };
    for (int item : {0, 1}) {
        const stock::Parameters p = *parametersFor(salesProfitReport(), item);
        const std::vector<SalesLine> whole = salesLines(tr, start, end, p);
        ASSERT_EQ(whole.size(), 60u);
        // Page sizes are chosen for their edges: 7 and 25 do not divide 60, and 60 takes
        // everything in one call.
        for (const auto& [how, path, page] :
             {std::tuple{"by days", DetailPath::ByDays, size_t(7)},
              std::tuple{"by period", DetailPath::ByPeriod, size_t(60)},
              std::tuple{"as the count says", DetailPath::Auto, size_t(25)}}) {
            std::vector<SalesLine> later =
                salesLines(tr, start, end, p, stock::ReadPath::Auto, LineDetail::Later);
            ASSERT_EQ(later.size(), whole.size()) << how;
            // Shows that the fields really are empty at first; otherwise the comparison below
            // would pass without readLineDetails doing anything.
            EXPECT_TRUE(later[0].cu_nick.isEmpty() && later[0].pr_code.isEmpty() &&
                        later[0].kind.isNull())
                << how;
            // The end of the last page goes past the list, to 63 with pages of 7 and to 75 with
            // pages of 25, so readLineDetails has to stop at the last line.
            for (size_t from = 0; from < later.size(); from += page)
                readLineDetails(tr, start, end, later, from, from + page, path);
            for (size_t i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(later[i].ch_dno, whole[i].ch_dno) << how << " " << i;
                EXPECT_EQ(textsOf(later[i]), textsOf(whole[i])) << how << " " << i;
                EXPECT_TRUE(shownNumbers(later[i]) == shownNumbers(whole[i])) << how << " " << i;
                // Amount and unit cost are there from the first reading, and filling in the
                // details must leave them unchanged.
                EXPECT_EQ(later[i].amount, whole[i].amount) << how << " " << i;
                EXPECT_EQ(std::memcmp(&later[i].unitCost, &whole[i].unitCost, sizeof(double)), 0)
                    << how << " " << i;
            }
        }
    }
    // A page of lines read before one of them was deleted: that one keeps empty texts.
    std::vector<SalesLine> later =
        salesLines(tr, start, end, *parametersFor(salesProfitReport(), 0), stock::ReadPath::Auto,
                   LineDetail::Later);
    // Both numbers are needed to hit a single row, as ch_no is shared by some lines.
    exec({QStringLiteral("delete from maechul where ch_no = %1 and ch_dno = %2")
              .arg(later[5].ch_no)
              .arg(later[5].ch_dno)});
    readLineDetails(tr, start, end, later, 0, 10);
    EXPECT_EQ(textsOf(later[5]).join(QString()), QString());
    EXPECT_EQ(later[6].pr_pummyung.left(2), QStringLiteral("품명"));
    EXPECT_TRUE(later[10].pr_pummyung.isEmpty());  // past the page
}

// The dates come as the stored text on every path: one shorter than a date, one outside ASCII
// (read again as the engine converts it, and placed by it), among plain ones on the days around.
TEST_F(SalesLinesTest, DateTextsReadAsStoredWhateverTheirCharacters) {
    // Opening stock 5 at 100, so 500, with a registered price of 900.
    const qint64 a = product("DA", 5, 100, 900);
    int dno = 0;
    // Stored out of order, so the expected list can only come from sorting by the text.
    for (const char* date : {"2024-03-19", "2024-03-1가", "2024-03-1", "2024-03-02", "2024-03-20"})
        line(a, QString::fromUtf8(date), 'A', 1, 1500, 1500, ++dno);
    // Bought on the 1st, before any of the sales: (500 + 4400) / 9 is the average from then on,
    // and sales do not move it. All five lines therefore share one cost, whatever their date text
    // looks like.
    line(a, "2024-03-01", 'B', 4, 1000, 4400, ++dno);
    // "2024-03-1" is a prefix of "2024-03-19" and comes first. The Korean letter sorts after the
    // digit 9, which puts its line behind the 19th but still before the 20th.
    const QStringList expected = {"2024-03-02", "2024-03-1", "2024-03-19",
                                  QString::fromUtf8("2024-03-1가"), "2024-03-20"};
    for (int item : {0, 1}) {
        const stock::Parameters p = *parametersFor(salesProfitReport(), item);
        // Four combinations of reading path and text loading, each on both bases, must give the
        // same dates in the same order.
        for (const auto path : {stock::ReadPath::Scan, stock::ReadPath::ParallelScan})
            for (const auto texts : {LineDetail::All, LineDetail::Later}) {
                QStringList dates;
                std::vector<SalesLine> lines =
                    salesLines(*dm->List_Transaction1, "2024-03-01", "2024-03-31", p, path, texts);
                // The fields left for later come by the lines' days, or by the number of a line
                // whose date text is no date.
                if (texts == LineDetail::Later)
                    readLineDetails(*dm->List_Transaction1, "2024-03-01", "2024-03-31", lines, 0,
                                    lines.size(), DetailPath::ByDays);
                for (const SalesLine& l : lines) {
                    dates << l.date;
                    // Kind and unit price are checked on every line because in the Later case they
                    // arrive only with the details, which must find the lines with malformed dates
                    // as well.
                    EXPECT_EQ(l.kind, QChar(u'A')) << l.date.toStdString();
                    EXPECT_EQ(l.unitPrice, 1500) << l.date.toStdString();
                    EXPECT_DOUBLE_EQ(l.unitCost, item ? 4900.0 / 9 : 900) << l.date.toStdString();
                }
                EXPECT_EQ(dates, expected) << item << " " << int(path) << " " << int(texts);
            }
    }
}

}  // namespace

namespace {

// Adds a safety stock and one shared history to the sales line helpers, for the tests that set the
// reports against each other.
class CostReportsTest : public SalesLinesTest {
  protected:
    // Hides the four-argument product of the base class, which stores a safety stock of 0, and
    // updates that row to the wanted value. Tests of this class therefore have to pass the safety
    // stock.
    qint64 product(const QString& code, double su, double base, double inprice, double safe) {
        const qint64 no = SalesLinesTest::product(code, su, base, inprice);
        exec({QStringLiteral("update product set pr_safesu = %1 where pr_no = %2")
                  .arg(safe)
                  .arg(no)});
        return no;
    }
    // A product whose history makes the three reports' parameters tell: a negative opening
    // value, the stock below zero in the year before the period, and a registered price below 0.
    qint64 fixture() {
        // The opening value is 10 * -100 = -1000, or 1000 with absolute values. The stock goes 10,
        // 20, -5, 5 in March 2023 and is 15 when March 2024 begins; 10 bought, 4 sold, 1 adjusted
        // away, 2 taken back and 3 returned to the supplier then leave 19.
        const qint64 pr = product("F1", 10, -100, -500, 30);
        line(pr, "2023-03-15", 'B', 10, 300, 3000);
        line(pr, "2023-03-20", 'A', 25, 0, 0);
        line(pr, "2023-03-25", 'B', 10, 150, 1650);
        line(pr, "2024-02-20", 'B', 10, 120, 1320);
        line(pr, "2024-03-05", 'A', 4, 200, 800);
        line(pr, "2024-03-05", 'B', 10, 130, 1430);  // written after the sale of its day
        dm->write([&] {
            db::exec(*dm->Work_Transaction1,
                     "insert into product_edit (pe_date, pe_pr_no, pe_su) values ('2024-03-06', "
                     ":pr, -1)",
                     {{"pr", pr}});
        });
        line(pr, "2024-03-07", 'D', -2, 200, -400);
        line(pr, "2024-03-08", 'C', -3, 130, -390);
        // Must change neither the stock of 19 at the period's end nor the sales of the period.
        line(pr, "2024-04-02", 'A', 1, 200, 200);  // after the period
        return pr;
    }
};

// The same product through the three reports gives each its own unit cost: the movement report
// from the start date with absolute values, the order report from the end date with signs, the
// profit report from the start date with signs, up to each line's date.
TEST_F(CostReportsTest, TheSameHistoryThroughEachReportsParameters) {
    const qint64 pr = fixture();
    const QString start = "2024-03-01", end = "2024-03-31";
    auto& tr = *dm->List_Transaction1;

    // With absolute values the walk runs (1000 + 3000) / 20 = 200, then (-5 * 200 + 1650) / 5 =
    // 130, then (650 + 1320) / 15, and at last (1970 + 1430) / 25 = 136.
    const stock::ProductHistory moving =
        stock::productHistory(tr, pr, start, end, *parametersFor(stockMovementReport(), 1));
    const std::vector<MovementRow> rows = stockMovementRows(moving, start, end);
    const struct {
        const char* date;
        const char* word;
        // A return keeps its column and its negative sign: goods from a customer stand as -2 in
        // out, goods to the supplier as -3 in in. An adjustment has a column to itself and "-" for
        // a customer code.
        double in, out, adjust, qty;
        const char* cuCode;
    } shown[] = {
        {"2024-03-05", "매입", 10, 0, 0, 25, ""},  {"2024-03-05", "매출", 0, 4, 0, 21, ""},
        {"2024-03-06", "조정", 0, 0, -1, 20, "-"}, {"2024-03-07", "반입", 0, -2, 0, 22, ""},
        {"2024-03-08", "반출", -3, 0, 0, 19, ""},
    };
    // Also guards the loop below, which reads shown by the index of rows.
    ASSERT_EQ(rows.size(), std::size(shown));  // the year before walked, not shown
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].movement.date, QLatin1String(shown[i].date));
        EXPECT_EQ(rows[i].kindWord, QString::fromUtf8(shown[i].word));
        EXPECT_EQ(rows[i].inQty, shown[i].in);
        EXPECT_EQ(rows[i].outQty, shown[i].out);
        EXPECT_EQ(rows[i].adjustQty, shown[i].adjust);
        EXPECT_EQ(rows[i].after.quantity(), shown[i].qty);
        // The purchase comes first on its day and brings the average to 136; the sale, the
        // adjustment and both returns that follow leave it there.
        EXPECT_DOUBLE_EQ(rows[i].after.cost, 136);
        EXPECT_EQ(rows[i].movement.cu_code, QString::fromUtf8(shown[i].cuCode));
    }
    EXPECT_EQ(rows[0].inAmount, 1430);
    EXPECT_EQ(rows[1].outPrice, 200);
    // An adjustment changes the quantity only and carries no money in either direction.
    EXPECT_EQ(rows[2].inAmount + rows[2].outAmount, 0);
    const stock::ProductHistory registered =
        stock::productHistory(tr, pr, start, end, *parametersFor(stockMovementReport(), 0));
    const std::vector<MovementRow> regRows = stockMovementRows(registered, start, end);
    ASSERT_EQ(regRows.size(), std::size(shown));
    EXPECT_EQ(regRows.back().after.quantity(), 19);
    // The registered price is -500 and shows as 500, as this report takes absolute values.
    EXPECT_EQ(regRows.back().after.cost, 500);

    // The end date as anchor moves the walk's beginning past March 2023, whose lines then count in
    // one sum: (-1000 + 3000 + 1650) / 30 = 365 / 3 for the 5 in stock. The purchases of 1320 and
    // 1430 bring it to 403 / 3 for 25. On the registered price the sign stays, so the values are
    // negative.
    const struct {
        int costItem;
        double cost, stockValue, shortValue, orderValue;
    } orders[] = {
        {1, 403.0 / 3, 19 * 403.0 / 3, 11 * 403.0 / 3, 15 * 403.0 / 3},
        {0, -500, -9500, -5500, -7500},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(o.costItem);
        // Item 0 of the stock filter keeps every product, and 3 is the number of quantity
        // decimals.
        const std::vector<OrderRow> all = expectedOrderRows(
            tr, start, end, *parametersFor(expectedOrderReport(), o.costItem), 0, 3);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].product.end.quantity(), 19);
        EXPECT_NEAR(all[0].product.end.cost, o.cost, 1e-9);
        // Safety stock 30 less 19. The order adds the 4 sold and does not take off the 2 that
        // customers brought back.
        EXPECT_EQ(all[0].order.shortQty, 11);
        EXPECT_EQ(all[0].order.orderQty, 15);  // the shortfall and the period's sale of 4
        EXPECT_NEAR(all[0].order.stockValue, o.stockValue, 1e-7);
        EXPECT_NEAR(all[0].order.shortValue, o.shortValue, 1e-7);
        EXPECT_NEAR(all[0].order.orderValue, o.orderValue, 1e-7);
    }

    // With signs kept the walk runs (-1000 + 3000) / 20 = 100, then (-500 + 1650) / 5 = 230, then
    // (1150 + 1320) / 15, and at last (2470 + 1430) / 25 = 156. The return comes after the last
    // purchase and so has the same cost as the sale.
    const struct {
        int costItem;
        double sale, returnIn;
    } profits[] = {{1, 156, 156}, {0, -500, -500}};
    for (const auto& c : profits) {
        SCOPED_TRACE(c.costItem);
        const std::vector<SalesLine> lines =
            salesLines(tr, start, end, *parametersFor(salesProfitReport(), c.costItem));
        // Only the sale and the customer's return count as sales lines; the purchase, the return
        // to the supplier and the sale in April do not.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_DOUBLE_EQ(lines[0].unitCost, c.sale);
        EXPECT_DOUBLE_EQ(lines[1].unitCost, c.returnIn);
    }
}

// A period under a year reads the walks of all products together, a longer one takes the range
// pass: on a generated file the short way gives every product the stock, cost and sales the range
// pass gives, in the same order.
TEST_F(CostReportsTest, OrderRowsOfAShortPeriodEqualTheRangePass) {
    std::mt19937 rnd(20261213);
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rnd);
    };
    // Two-digit codes keep the products in the order of their creation when sorted as text, and
    // inside the range R00 to R99 asked for below.
    std::vector<qint64> products;
    for (int i = 0; i < 15; ++i)
        products.push_back(product(QStringLiteral("R%1").arg(i, 2, 10, QChar(u'0')),
                                   uniform(-20, 50) / 10.0, uniform(-50, 900), uniform(-10, 900),
                                   uniform(0, 30)));
    const char kinds[] = {'A', 'A', 'B', 'B', 'C', 'D'};
    // 400 lines for 15 products from 2023-01-01 to 2024-12-01, so both periods have movements
    // before, inside and after them.
    for (int n = 0; n < 400; ++n) {
        const char k = kinds[uniform(0, 5)];
        // Returns get a negative quantity, and the sum below takes its sign from it.
        const double q = (k == 'C' || k == 'D' ? -1 : 1) * uniform(1, 4000) / 100.0;
        const double price = uniform(1, 5000) / 10.0;
        line(products[size_t(uniform(0, 14))],
             QDate(2023, 1, 1).addDays(uniform(0, 700)).toString("yyyy-MM-dd"), k, q, price,
             double(std::llround(q * price * 1.1)), n);
    }
    auto& tr = *dm->List_Transaction1;
    int compared = 0;
    // One month, and a period of 364 days, which is just short enough to go the short way.
    for (const auto& [start, end] :
         {std::pair{"2024-03-01", "2024-03-31"}, std::pair{"2023-06-10", "2024-06-08"}})
        for (int item : {0, 1}) {
            const stock::Parameters p = *parametersFor(expectedOrderReport(), item);
            // Filter item 0 drops no product, which the comparison by index with the range pass
            // needs.
            const std::vector<OrderRow> rows = expectedOrderRows(tr, start, end, p, 0, 3);
            const std::vector<stock::ProductStock> range =
                stock::rangeStocks(tr, "R00", "R99", start, end, p);
            ASSERT_EQ(rows.size(), range.size());
            for (size_t i = 0; i < rows.size(); ++i) {
                const stock::ProductStock &a = rows[i].product, &b = range[i];
                EXPECT_EQ(a.pr_code, b.pr_code);
                EXPECT_EQ(a.end.qty, b.end.qty) << start << " " << a.pr_code.toStdString();
                EXPECT_EQ(std::memcmp(&a.end.cost, &b.end.cost, sizeof(double)), 0)
                    << start << " " << a.pr_code.toStdString();
                // The period's sales are compared too, since the order quantity is built on them
                // and a right closing stock would not reveal an error there.
                EXPECT_EQ(a.period.mc, b.period.mc) << start << " " << a.pr_code.toStdString();
                ++compared;
            }
        }
    // Two periods, two bases and 15 products: a product missing from both results would lower the
    // count.
    EXPECT_EQ(compared, 2 * 2 * 15);
}

// The order report's stock filter sees the stock rounded to the quantity decimals.
TEST_F(CostReportsTest, OrderRowsPassTheStockFilterAtTheShownDecimals) {
    // Stocks of 0, 0.4, -0.5 and 2 without any movement, so the opening stock is what the filter
    // sees.
    product("Q0", 0, 0, 0, 0);
    product("Q1", 0.4, 0, 0, 0);
    product("Q2", -0.5, 0, 0, 0);
    product("Q3", 2, 0, 0, 0);
    // The expected lists show what each item keeps: 1 zero, 2 above zero, 3 below zero, 4 other
    // than zero, 5 zero or more, 6 zero or less. The decimals decide the borderline cases: 0.4 is
    // above zero at three decimals and zero at none, while -0.5 rounds away from zero and stays
    // negative.
    const struct {
        int item, decimals;
        std::vector<QString> codes;
    } cases[] = {
        {0, 3, {"Q0", "Q1", "Q2", "Q3"}},
        {1, 3, {"Q0"}},
        {1, 0, {"Q0", "Q1"}},  // 0.4 shows as 0
        {2, 3, {"Q1", "Q3"}},
        {2, 0, {"Q3"}},
        {3, 0, {"Q2"}},  // -0.5 shows as -1
        {4, 0, {"Q2", "Q3"}},
        {5, 1, {"Q0", "Q1", "Q3"}},
        {6, 1, {"Q0", "Q2"}},
        {-1, 3, {}},  // a typed text that is no item keeps nothing
    };
    for (const auto& c : cases) {
        std::vector<QString> codes;
        for (const OrderRow& r :
             expectedOrderRows(*dm->List_Transaction1, "2024-03-01", "2024-03-31",
                               *parametersFor(expectedOrderReport(), 1), c.item, c.decimals))
            codes.push_back(r.product.pr_code);
        EXPECT_EQ(codes, c.codes) << c.item << " " << c.decimals;
    }
}

}  // namespace

// The footer and every group row, at both levels, show the rate of their sums; the grid's own
// sum of the lines' rates never stands.
TEST(CostReportRules, FooterAndGroupRatesAreTheRatesOfTheirSums) {
    // The text columns take the indexes 0 and 1, so the three figures stand in columns 2 to 4 but
    // at positions 0 to 2 of the summary list.
    ui::GridData d;
    const int customer = d.addColumn({"customer", "거래처"});
    const int kind = d.addColumn({"kind", "구분"});
    ui::GridColumn number{"sales", "합계"};
    number.numeric = true;
    const int sales = d.addColumn(number);
    number.name = "profit";
    const int profit = d.addColumn(number);
    number.name = "rate";
    const int rate = d.addColumn(number);
    // The rate is given a plain sum like the others, merely to reserve a place that the
    // afterSummary hook fills with the proper rate.
    const std::vector<ui::SummaryItem> items = {{sales, ui::SummaryKind::Sum},
                                                {profit, ui::SummaryKind::Sum},
                                                {rate, ui::SummaryKind::Sum}};
    d.setFooterSummaries(items);
    d.setGroupSummaries(items);
    // The hook has to work again after each new summing, such as the one grouping brings. Its
    // numbers are positions in the summary lists, in the order sales, profit, rate: first those of
    // the footer, then those of the groups.
    d.afterSummary = [](ui::GridData& g) { setProfitRates(g, {0, 1, 2}, {0, 1, 2}); };
    const struct {
        const char *customer, *kind;
        double sales, profit, rate;
    } rows[] = {
        {"가", "A", 3000, 800, 26.67}, {"가", "A", 6000, 1112, 18.53}, {"가", "D", -2000, -400, 20},
        {"나", "A", 0, -500, 0},       {"다", "A", 1000, 0, 0},
    };
    d.beginUpdate();
    for (const auto& r : rows) {
        const int row = d.appendRecord();
        d.setText(row, customer, QString::fromUtf8(r.customer));
        d.setText(row, kind, QLatin1String(r.kind));
        d.setNumber(row, sales, r.sales);
        d.setNumber(row, profit, r.profit);
        d.setNumber(row, rate, r.rate);
    }
    d.endUpdate();
    // Sales add up to 8000 and profits to 1012, which is 12.65 percent; the sum of the lines'
    // rates would be 65.2.
    EXPECT_DOUBLE_EQ(d.footerValue(2), 1012.0 / 8000 * 100);
    d.groupBy(customer);
    d.groupBy(kind);
    d.refresh();
    // Each group row by the values of its path: customer, then customer and kind.
    std::map<QString, double> byPath;
    const std::vector<ui::GroupNode>& nodes = d.groupNodes();
    // Builds a key from the parent's text and the node's own, so that kind A under three customers
    // gives three entries. A parent below 0 marks a node of the top level. This is enough for two
    // levels only.
    for (const ui::GroupNode& n : nodes)
        byPath[(n.parent >= 0 ? nodes[size_t(n.parent)].valueText : QString()) + n.valueText] =
            n.summaries[2];
    // Customer 가 has 3000 + 6000 - 2000 = 7000 in sales and 800 + 1112 - 400 = 1512 in profit.
    // Customer 나 lost 500 without sales: its line has a rate of 0, but its group rows show -100.
    const std::map<QString, double> expected = {
        {"가", 1512.0 / 7000 * 100},
        {"나", -100},
        {"다", 0},
        {"가A", 1912.0 / 9000 * 100},
        {"가D", 20},
        {"나A", -100},
        {"다A", 0},
    };
    // Three customers and four pairs of customer and kind; a lost or doubled group would change
    // the number.
    ASSERT_EQ(byPath.size(), expected.size());
    for (const auto& [key, value] : expected) {
        // Stops here when a key is missing, because at() below would throw instead of naming it.
        ASSERT_TRUE(byPath.count(key)) << key.toStdString();
        EXPECT_DOUBLE_EQ(byPath.at(key), value) << key.toStdString();
    }
}
