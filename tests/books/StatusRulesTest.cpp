// The sign filter of the status windows, the stock filter at the places shown, and the rounding
// of the daily work report's period figures.

#include <gtest/gtest.h>

#include "books/DailyReport.h"
#include "books/StatusRules.h"

namespace {

using namespace books;

TEST(StatusRules, SignFilterItems) {
    struct Case {
        int item;
        double value;
        bool shown;
    } cases[] = {
        {0, -1, true},  {0, 0, true},  {1, 0, true},    {1, 0.5, false}, {1, -0.5, false},
        {2, 0.5, true}, {2, 0, false}, {3, -0.5, true}, {3, 0, false},   {4, 0, false},
        {4, -3, true},  {5, 0, true},  {5, -1, false},  {6, 0, true},    {6, 1, false},
        {-1, 0, false}, {7, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passesSignFilter(c.item, c.value), c.shown) << c.item << " " << c.value;
    EXPECT_EQ(stockFilterItems().size(), 7);
    EXPECT_EQ(balanceFilterItems().at(4), QStringLiteral("잔액이 0 이 아닌(+ 또는 - 인) 거래처만"));
}

TEST(StatusRules, StockFilterComparesTheQuantityAsShown) {
    struct Case {
        double qty;
        int places;
        bool zero;
    } cases[] =
        {
            {0.4, 0, true},     {0.5, 0, false},  {-0.4, 0, true},  {-0.5, 0, false},
            {0.04, 1, true},    {0.05, 1, false}, {0.004, 2, true}, {0.001, 3, false},
            {0.001, -1, false},  // no preference: the exact thousandths
            {0, 3, true},
        };
    for (const Case& c : cases) {
        const stock::Qty q = stock::toQty(c.qty);
        EXPECT_EQ(passesStockFilter(1, q, c.places), c.zero) << c.qty << " " << c.places;
        EXPECT_EQ(passesStockFilter(4, q, c.places), !c.zero) << c.qty << " " << c.places;
    }
    // A rounded-away fraction keeps its sign for the sign items.
    EXPECT_TRUE(passesStockFilter(3, stock::toQty(-0.5), 0));
    EXPECT_FALSE(passesStockFilter(3, stock::toQty(-0.4), 0));
}

TEST(StatusRules, DailyFiguresRoundHalfToEven) {
    struct Case {
        double in, out;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {1e15 + 0.5, 1e15}};
    for (const Case& c : cases) EXPECT_EQ(wholeEven(c.in), c.out) << c.in;
}

TEST(StatusRules, StockRowColumns) {
    stock::ProductStock p;
    p.pr_safesu = 10;
    p.period = {stock::toQty(4), stock::toQty(5), stock::toQty(-2), stock::toQty(-3),
                stock::toQty(-1)};  // mc, mi, bc, bi, jj
    p.end = {stock::toQty(7), 1000};
    const StockRow r = stockRow(p);
    // The end stock without the period: 7 + 4 - 5 + (-3) - (-2) - (-1).
    EXPECT_EQ(r.last, 6);
    EXPECT_EQ(r.presentMoney, 7000);
    EXPECT_EQ(r.less, -3);
    EXPECT_EQ(r.lessMoney, -3000);
    // Without a cost neither amount has a value.
    p.end.cost = 0;
    EXPECT_EQ(stockRow(p).presentMoney, 0);
    EXPECT_EQ(stockRow(p).lessMoney, 0);
}

}  // namespace
