// The money rules of the invoice forms, at the .5 boundaries where a naive double rounding goes
// the other way: a tax line under 포함, 별도 and 영세율, an exempt line, the stored header.

#include <gtest/gtest.h>

#include "common/money/LineAmounts.h"

using money::Decimal3;
using money::Won;

namespace {

Decimal3 moneyOf(const char* text) {
    const std::optional<Decimal3> d = Decimal3::parse(QString::fromLatin1(text));
    if (!d) throw std::invalid_argument(text);
    return *d;
}

TEST(InvoiceMoney, TaxLinesRoundHalfAwayFromZeroUnderEachVatHandling) {
    const struct {
        const char *q, *p;
        char kind;  // I 포함, O 별도, Z 영세율
        qint64 supply, vat, total;
    } cases[] = {
        {"1", "1000", 'I', 909, 91, 1000},
        {"3", "333.5", 'I', 910, 91, 1001},   // 1000.5 -> 1001
        {"1", "1005", 'O', 1005, 101, 1106},  // VAT 100.5 -> 101, not the even 100
        {"1", "25", 'O', 25, 3, 28},          // 2.5 -> 3
        {"-1", "1005", 'O', -1005, -101, -1106},
        {"-3", "333.5", 'I', -910, -91, -1001},
        // A zero-rated line rounds like the others: 2502.5 -> 2503, never 2502.5.
        {"2.5", "1001", 'Z', 2503, 0, 2503},
        {"-2.5", "1001", 'Z', -2503, 0, -2503},
        {"1.005", "1000", 'Z', 1005, 0, 1005},  // q x p in doubles: 1004.9999999999999
        {"0.001", "500", 'O', 1, 0, 1},         // 0.5 -> 1
        {"0", "1000", 'I', 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.q) + " x " + c.p + " " + c.kind);
        const money::LineAmounts a = money::lineAmounts(moneyOf(c.q), moneyOf(c.p), QChar(c.kind));
        EXPECT_EQ(a.supply.value(), c.supply);
        EXPECT_EQ(a.vat.value(), c.vat);
        EXPECT_EQ(a.total.value(), c.total);
    }
}

TEST(InvoiceMoney, ExemptLinesRoundHalfToEven) {
    const struct {
        const char *q, *p;
        qint64 amount;
    } cases[] = {
        {"5", "0.5", 2},         {"7", "0.5", 4},       {"-5", "0.5", -2},   {"-7", "0.5", -4},
        {"1", "1234.5", 1234},   {"1", "1235.5", 1236}, {"0.005", "100", 0},  // 0.5 -> 0
        {"0.015", "100", 2},                                                  // 1.5 -> 2
        {"1.005", "1000", 1005},  // exactly 1005: doubles give 1004.9999999999999
        {"2.345", "3", 7},        // 7.035
        {"0", "1000", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(money::exemptLineAmount(moneyOf(c.q), moneyOf(c.p)).value(), c.amount)
            << c.q << " x " << c.p;
}

TEST(InvoiceMoney, HeaderAmountsRoundHalfToEvenAndTotalIsTheirSum) {
    const struct {
        double supply, vat;
        qint64 s, v, total;
    } cases[] = {
        {10000.5, 1000.5, 10000, 1000, 11000},
        {10001.5, 1000.5, 10002, 1000, 11002},  // rounded apart, not R(11002.0)
        {1234.5, 0, 1234, 0, 1234},
        {1235.5, 0, 1236, 0, 1236},
        {2502.5, 0.4, 2502, 0, 2502},
        {-1234.5, -123.5, -1234, -124, -1358},
        {0.1 + 0.2, 0, 0, 0, 0},
        {9007199254740992.0, 0, 9007199254740992, 0, 9007199254740992},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.supply << " + " << c.vat);
        const money::LineAmounts a = money::invoiceHeaderAmounts(c.supply, c.vat);
        EXPECT_EQ(a.supply.value(), c.s);
        EXPECT_EQ(a.vat.value(), c.v);
        EXPECT_EQ(a.total.value(), c.total);
    }
    EXPECT_THROW(money::invoiceHeaderAmounts(1e16, 0), money::RangeError);
}

}  // namespace
