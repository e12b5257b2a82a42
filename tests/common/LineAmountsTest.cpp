#include <gtest/gtest.h>

#include "common/money/LineAmounts.h"

using money::Decimal3;
using money::LineAmounts;
using money::Won;

namespace {

Decimal3 dec(const char* text) {
    const std::optional<Decimal3> d = Decimal3::parse(QString::fromLatin1(text));
    if (!d) throw std::invalid_argument(text);
    return *d;
}

struct Case {
    const char* quantity;
    const char* price;
    char kind;
    qint64 supply, vat, total;
};

// Each expected line is worked out in integers by hand. Where a double computation
// (std::round(q * p), total / 1.1) lands on the other side, the comment gives the double it
// rounds. total x 10 / 11 never ends in exactly .5 (11 is odd); totals 5 and 6 come nearest.
const Case kCases[] = {
    // VAT included: total = R(q x p), supply = R(total x 10 / 11), VAT = the rest.
    {"1", "55", 'I', 50, 5, 55},
    {"1", "11000", 'I', 10000, 1000, 11000},
    {"1", "5", 'I', 5, 0, 5},           // 4.545...
    {"1", "6", 'I', 5, 1, 6},           // 5.454...
    {"1", "115", 'I', 105, 10, 115},    // 104.545...
    {"1.005", "100", 'I', 92, 9, 101},  // total 100.5: double 100.49999999999999
    {"0.1", "3", 'I', 0, 0, 0},
    {"2.5", "0.2", 'I', 1, 0, 1},  // total 0.5 -> 1, supply 0.909 -> 1
    // 2^53 - 30: x 10 / 11 is exact, 8188362958855420; total / 1.1 in doubles gives one less.
    {"1", "9007199254740962", 'I', 8188362958855420, 818836295885542, 9007199254740962},
    // VAT separate: supply = R(q x p), VAT = R(supply / 10), total = supply + VAT.
    {"1", "55", 'O', 55, 6, 61},
    {"1", "25", 'O', 25, 3, 28},
    {"1", "24", 'O', 24, 2, 26},
    {"12.345", "1000", 'O', 12345, 1235, 13580},
    {"1.005", "1000", 'O', 1005, 101, 1106},
    {"0.145", "100", 'O', 15, 2, 17},         // supply 14.5: double 14.499999999999998
    {"15.625", "32.032", 'O', 501, 50, 551},  // supply 500.5: double 500.49999999999994
    {"1.16", "12.5", 'O', 15, 2, 17},         // supply 14.5: double 14.499999999999998
    {"1", "8188362958855425", 'O', 8188362958855425, 818836295885543, 9007199254740968},
    // Exempt, zero-rated, none: no VAT, supply = total = R(q x p).
    {"1.005", "100", 'N', 101, 0, 101},
    {"0.145", "100", 'Z', 15, 0, 15},
    {"15.625", "32.032", 'E', 501, 0, 501},
    // Deal lines: a quantity or a price of 0 gives nothing whatever the kind.
    {"3", "1000", 'I', 2727, 273, 3000},
    {"3", "1000", 'O', 3000, 300, 3300},
    {"3", "1500", 'I', 4091, 409, 4500},
    {"0", "1000", 'I', 0, 0, 0},
    {"5", "0", 'O', 0, 0, 0},
    {"0.001", "0", 'N', 0, 0, 0},
    {"2.125", "0.004", 'O', 0, 0, 0},  // supply 0.0085
};

}  // namespace

TEST(LineAmounts, AtTheHalfWonBoundaries) {
    for (const Case& c : kCases) {
        const LineAmounts a = money::lineAmounts(dec(c.quantity), dec(c.price), QChar(c.kind));
        EXPECT_EQ(a, (LineAmounts{Won(c.supply), Won(c.vat), Won(c.total)}))
            << c.quantity << " x " << c.price << " " << c.kind << ": " << a.supply.value() << " / "
            << a.vat.value() << " / " << a.total.value();
    }
}

// A return is the sale with every sign turned: rounding half away from zero keeps R(-x) = -R(x)
// where half up (floor(x + 0.5)) would give -0.5 -> 0.
TEST(LineAmounts, AReturnIsTheSaleNegated) {
    for (const Case& c : kCases) {
        const LineAmounts a = money::lineAmounts(-dec(c.quantity), dec(c.price), QChar(c.kind));
        EXPECT_EQ(a, (LineAmounts{Won(-c.supply), Won(-c.vat), Won(-c.total)}))
            << "-" << c.quantity << " x " << c.price << " " << c.kind;
    }
    // Negative price and quantity make a sale again.
    EXPECT_EQ(money::lineAmounts(dec("-1.005"), dec("-100"), u'I'),
              (LineAmounts{Won(92), Won(9), Won(101)}));
}

// The electronic forms' unrounded product and the VAT of a typed supply, at their halves.
TEST(LineAmounts, UnroundedProductAndTheVatOfATypedSupply) {
    const struct {
        const char *quantity, *price;
        double product;
    } products[] = {
        {"1.5", "333", 499.5},
        {"2.5", "101", 252.5},
        {"-1.5", "333", -499.5},
        {"1.005", "1000", 1005},
        {"0.1", "3", 0.3},
        {"1.234", "3.333", 4.112922},
        {"0", "123.456", 0},
        {"-0.001", "0.001", -0.000001},
        {"9007199254740.992", "1000", 9007199254740992.0},
    };
    for (const auto& c : products) {
        SCOPED_TRACE(std::string(c.quantity) + " x " + c.price);
        EXPECT_EQ(money::unroundedLineAmount(dec(c.quantity), dec(c.price)), c.product);
    }
    const struct {
        double supply;
        qint64 vat;
    } vats[] = {{12345, 1235},   {-12345, -1235}, {3015, 302}, {499.5, 50},
                {13000.5, 1300}, {4, 0},          {5, 1},      {-5, -1}};
    for (const auto& c : vats) {
        SCOPED_TRACE(c.supply);
        EXPECT_EQ(money::vatOfTypedSupply(c.supply), Won(c.vat));
    }
}
