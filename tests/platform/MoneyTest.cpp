/*
 * Pins down the money arithmetic: whole won, decimals held as integer thousandths, and the one
 * rounding step that turns an exact quotient, product or double into either. Most tests walk a
 * table in which a case carries its expected result for three rounding modes, and pick selects the
 * one for the mode being run. Results that do not fit are expected to throw money::RangeError, an
 * unsupported number of places std::invalid_argument, and unreadable text to give an empty
 * optional. The expected values are integers or text, so that a rounding error of doubles cannot
 * hide in the comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/money/Decimal3.h"
#include "platform/money/Rounding.h"
#include "platform/money/Won.h"

using money::Decimal3;
using money::Rounding;
using money::Won;

namespace {

// Doubles hold each whole number up to this magnitude; 2^53 + 1 is the first they skip. The tests
// use it as the inclusive limit for conversion to and from double.
constexpr qint64 k2p53 = qint64(1) << 53;
constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();
constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();

// Turns a table's literal into a value; a mistyped one throws and fails the test instead of
// passing on an empty optional.
Decimal3 dec(const char* text) {
    const std::optional<Decimal3> d = Decimal3::parse(QString::fromLatin1(text));
    if (!d) throw std::invalid_argument(text);
    return *d;
}

// Expected results in the three modes, in the order of the enum.
struct Modes {
    qint64 halfAway, halfEven, towardZero;
};
constexpr Rounding kModes[] = {Rounding::HalfAwayFromZero, Rounding::HalfToEven,
                               Rounding::TowardZero};
// With {3, 2, 2} the HalfToEven pass gets 2. Whatever is not one of the first two modes falls
// through to towardZero, so a further mode would need its own branch here.
qint64 pick(const Modes& m, Rounding r) {
    return r == Rounding::HalfAwayFromZero ? m.halfAway
           : r == Rounding::HalfToEven     ? m.halfEven
                                           : m.towardZero;
}

}  // namespace

TEST(Rounding, QuotientsInEachMode) {
    struct Case {
        qint64 n, d;
        Modes expected;
    };
    const Case cases[] = {
        {5, 2, {3, 2, 2}},      // 2.5
        {-5, 2, {-3, -2, -2}},  // symmetric
        {5, -2, {-3, -2, -2}},  // the sign in the divisor
        {7, 2, {4, 4, 3}},      // 3.5: the even neighbour is above
        {-7, 2, {-4, -4, -3}},
        {29, 10, {3, 3, 2}},  // past the half
        {-29, 10, {-3, -3, -2}},
        {21, 10, {2, 2, 2}},  // short of the half
        {-21, 10, {-2, -2, -2}},
        {2, 3, {1, 1, 0}},
        {-2, 3, {-1, -1, 0}},
        {550, 11, {50, 50, 50}},  // exact: 55 won's supply with VAT included
        {0, 7, {0, 0, 0}},
        {kMax64, 1, {kMax64, kMax64, kMax64}},
    };
    for (const Case& c : cases)
        for (Rounding r : kModes)
            EXPECT_EQ(money::divide(c.n, c.d, r), pick(c.expected, r))
                << c.n << " / " << c.d << " mode " << int(r);

    // A zero divisor is reported the same way as a result that does not fit.
    EXPECT_THROW(money::divide(1, 0, Rounding::HalfAwayFromZero), money::RangeError);
    // The dividend is 128 bits wide, so doubling kMax64 is exact; it is the quotient, 2^64 - 2,
    // that does not fit the 64-bit result.
    EXPECT_THROW(money::divide(__int128(kMax64) * 2, 1, Rounding::HalfAwayFromZero),
                 money::RangeError);
}

// A double from the file or from a rate is read as the decimal it stands for; a naive
// std::round(v * 10^d) or trunc works on its binary neighbour and misses each case marked.
TEST(Rounding, DoublesAreReadAsTheDecimalTheyStandFor) {
    struct Case {
        double v;
        int decimals;
        Modes expected;  // in units of 10^-decimals
    };
    // Ties are judged on the decimal reading: 1.005 at two places is 100.5 hundredths, giving 101
    // away from zero and 100 in the other two modes, although the stored double lies slightly
    // below the tie.
    const Case cases[] = {
        {1.005, 3, {1005, 1005, 1005}},  // naive trunc(1.005 * 1000) = 1004
        {1.005, 2, {101, 100, 100}},     // naive round(1.005 * 100) = 100
        {-1.005, 2, {-101, -100, -100}},
        {2.675, 2, {268, 268, 267}},      // naive round(2.675 * 100) = 267
        {0.29, 2, {29, 29, 29}},          // naive trunc(0.29 * 100) = 28
        {0.1 * 3, 1, {3, 3, 3}},          // 0.30000000000000004
        {0.7 - 0.4, 1, {3, 3, 3}},        // 0.29999999999999993: naive trunc = 2
        {1.0045, 3, {1005, 1004, 1004}},  // a price with a place too many
        {1004.5, 0, {1005, 1004, 1004}},
        {-1004.5, 0, {-1005, -1004, -1004}},
        {1005.5, 0, {1006, 1006, 1005}},
        {1.25 * 3, 1, {38, 38, 37}},  // 3.75
        {0.0005, 3, {1, 0, 0}},
        {0.0004999, 3, {0, 0, 0}},  // a real decimal place below the half
        {12.3456, 3, {12346, 12346, 12345}},
        // Whole numbers up to 2^53, where v * 1000 in doubles would round.
        {9007199254740991.0, 3, {9007199254740991000, 9007199254740991000, 9007199254740991000}},
        {-9007199254740992.0, 0, {-k2p53, -k2p53, -k2p53}},
    };
    for (const Case& c : cases)
        for (Rounding r : kModes)
            EXPECT_EQ(money::roundDouble(c.v, c.decimals, r), pick(c.expected, r))
                << c.v << " at " << c.decimals << " mode " << int(r);
}

TEST(Rounding, RefusesWhatADoubleDoesNotHoldExactly) {
    // 9007199254740994 is 2^53 + 2 and is itself an exact double. It is refused for its magnitude,
    // because past 2^53 a double may already stand for a neighbouring whole number.
    const double refused[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                              9007199254740994.0, -9007199254740994.0, 1e300};
    for (double v : refused) {
        EXPECT_THROW(Won::fromDouble(v), money::RangeError) << v;
        EXPECT_THROW(Decimal3::fromDouble(v), money::RangeError) << v;
        // exactly answers the same inputs with an empty optional where fromDouble throws.
        EXPECT_FALSE(Decimal3::exactly(v)) << v;
    }
    // The value is fine here, the number of places is not: the tables use 0 to 3, and 4 counts as
    // a wrong argument, not as a range error.
    EXPECT_THROW(money::roundDouble(1.5, 4, Rounding::HalfAwayFromZero), std::invalid_argument);

    // Whole won are exact in a double up to 2^53; one more is refused on the way out.
    EXPECT_EQ(Won(k2p53).toDouble(), 9007199254740992.0);
    // The limit is inclusive on the negative side too.
    EXPECT_EQ(Won::fromDouble(Won(-k2p53).toDouble()), Won(-k2p53));
    // Won itself counts in 64 bits, so this sum is kept exactly; only the step to a double is
    // refused.
    const Won past = Won(k2p53) + Won(1);
    EXPECT_EQ(past.value(), k2p53 + 1);
    EXPECT_FALSE(past.fitsDouble());
    EXPECT_THROW(past.toDouble(), money::RangeError);
    EXPECT_THROW((-past).toDouble(), money::RangeError);
}

TEST(Won, ArithmeticOverflowIsRefused) {
    EXPECT_THROW(Won(kMax64) + Won(1), money::RangeError);
    EXPECT_THROW(Won(kMin64) - Won(1), money::RangeError);
    // The negative range reaches one further than the positive: the negation would be 2^63, one
    // more than kMax64.
    EXPECT_THROW(-Won(kMin64), money::RangeError);
    // 2^53 x 1024 is 2^63, just past the range, so 1023 on the next line is the largest whole
    // factor that fits.
    EXPECT_THROW(Won(k2p53) * 1024, money::RangeError);
    EXPECT_EQ(Won(k2p53) * 1023, Won(k2p53 * 1023));
    EXPECT_EQ(-3 * Won(-7), Won(21));
    // The intermediate product may pass 64 bits; only the result must fit.
    EXPECT_EQ(Won(kMax64).mulDiv(10, 10), Won(kMax64));
    // Here the result itself is a tenth above kMax64, so the wide intermediate does not help.
    EXPECT_THROW(Won(kMax64).mulDiv(11, 10), money::RangeError);
}

TEST(Won, SharesAreRoundedOnceFromTheExactQuotient) {
    struct Case {
        qint64 won, num, den;
        Modes expected;
    };
    // The ties show where the half modes part: 5 x 1 / 10 = 0.5 becomes 1 away from zero but 0 as
    // the even neighbour, while 15 x 1 / 10 = 1.5 becomes 2 in both.
    const Case cases[] = {
        // 55 / 1.1 in doubles is 49.99999999999999: truncated, 49.
        {55, 10, 11, {50, 50, 50}},
        {5, 1, 10, {1, 0, 0}},
        {-5, 1, 10, {-1, 0, 0}},
        {15, 1, 10, {2, 2, 1}},
        {6, 10, 11, {5, 5, 5}},  // 5.4545...
        {5, 10, 11, {5, 5, 4}},  // 4.5454...
        // 2^53 - 30: x 10 / 11 is exact; x / 1.1 in doubles gives one less.
        {9007199254740962, 10, 11, {8188362958855420, 8188362958855420, 8188362958855420}},
    };
    for (const Case& c : cases)
        for (Rounding r : kModes)
            EXPECT_EQ(Won(c.won).mulDiv(c.num, c.den, r), Won(pick(c.expected, r)))
                << c.won << " x " << c.num << " / " << c.den << " mode " << int(r);
}

TEST(Decimal3, ParsesTypedTextOrSaysItFailed) {
    struct Case {
        const char* text;
        // Empty where the text must be refused; "-0" expects 0, which is a value and not a
        // failure.
        std::optional<qint64> thousandths;
    };
    // Commas may be left out, but once used they must part the whole digits in threes:
    // "12,345,678.125" passes, "1234,567" does not. Blanks are dropped at the ends only, a minus
    // may lead but a plus may not, and one side of the point may be empty but not both. The limit
    // of 2^53 is inclusive, so one thousandth more is refused.
    const Case cases[] = {
        {"1,234.5", 1234500},
        {"-3", -3000},
        {"  12.345 ", 12345},
        {"0.001", 1},
        {".5", 500},
        {"5.", 5000},
        {"-0", 0},
        {"1234567", 1234567000},
        {"12,345,678.125", 12345678125},
        {"9,007,199,254,740,992", k2p53 * 1000},
        {"-9007199254740992.000", -k2p53 * 1000},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1e3", std::nullopt},
        {"--3", std::nullopt},
        {"-3-", std::nullopt},
        {"+3", std::nullopt},
        {"1.2345", std::nullopt},  // a fourth place, even a zero one
        {"1.0000", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12,34", std::nullopt},
        {"1,2345", std::nullopt},
        {"1234,567", std::nullopt},
        {",123", std::nullopt},
        {"123,", std::nullopt},
        {"1,,234", std::nullopt},
        {"1,234.5,6", std::nullopt},
        {"1 234", std::nullopt},
        {"9007199254740992.001", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Decimal3> d = Decimal3::parse(QString::fromLatin1(c.text));
        // Ends the test on a mismatch, so below, a parsed value implies an expected one and
        // *c.thousandths is valid to read.
        ASSERT_EQ(d.has_value(), c.thousandths.has_value()) << '"' << c.text << '"';
        if (d) {
            EXPECT_EQ(d->thousandths(), *c.thousandths) << '"' << c.text << '"';
        }
    }
    EXPECT_FALSE(Decimal3::parse(QStringLiteral("１２")));  // full-width digits
}

// 8796093022207999 thousandths is the last step below 2^43. Doubles just under 2^43 lie 2^-10,
// about 0.00098, apart, closer than a thousandth; from 2^43 on they lie 2^-9 apart and two
// thousandths can share one.
TEST(Decimal3, ValuesComeBackFromTheFileAsTheyWent) {
    // Every thousandth below 2^43 and every whole number up to 2^53 has a double of its own.
    const qint64 cases[] = {1,
                            -1,
                            1005,
                            300,
                            -999999,
                            8796093022207999,
                            -8796093022207999,
                            k2p53 * 1000,
                            -k2p53 * 1000};
    for (qint64 t : cases) {
        const Decimal3 d = Decimal3::fromThousandths(t);
        EXPECT_EQ(Decimal3::fromDouble(d.toDouble()), d) << t;
        EXPECT_EQ(Decimal3::exactly(d.toDouble()), d) << t;
    }
    EXPECT_EQ(dec("1.005").toDouble(), 1.005);
    EXPECT_EQ(dec("0.3").toDouble(), 0.3);
    // A double with a fourth place is no quantity of three places.
    EXPECT_FALSE(Decimal3::exactly(1.0005));
    // A third has no end in decimals, so unlike fromDouble, which rounds, exactly has nothing to
    // return.
    EXPECT_FALSE(Decimal3::exactly(1.0 / 3));
    // 0.1 + 0.2 is 0.30000000000000004 in doubles. Such binary noise is read through, while the
    // 0.0005 in 1.0005 above counts as a real fourth place.
    EXPECT_EQ(Decimal3::exactly(0.1 + 0.2), dec("0.3"));
    // One thousandth past the inclusive limit; the sums below show that arithmetic keeps the same
    // bound as construction.
    EXPECT_THROW(Decimal3::fromThousandths(k2p53 * 1000 + 1), money::RangeError);
    EXPECT_THROW(dec("9007199254740992") + dec("0.001"), money::RangeError);
    EXPECT_THROW(dec("-9007199254740992") - dec("0.001"), money::RangeError);
}

TEST(Decimal3, ProductsAreRoundedOnceFromExactMillionths) {
    struct Case {
        const char* quantity;
        const char* price;
        Modes expected;  // won
    };
    // Thousandths times thousandths are millionths: 1.005 x 100 is 1005 x 100000 = 100500000, or
    // exactly 100.5 won. That is a true tie, hence 101, 100 and 100.
    const Case cases[] = {
        {"1.005", "100", {101, 100, 100}},      // double product 100.49999999999999
        {"1.005", "1000", {1005, 1005, 1005}},  // double product 1004.9999999999999
        {"0.1", "3", {0, 0, 0}},
        {"0.1", "5", {1, 0, 0}},
        {"0.145", "100", {15, 14, 14}},             // double product 14.499999999999998
        {"1.16", "12.5", {15, 14, 14}},             // double product 14.499999999999998
        {"15.625", "32.032", {501, 500, 500}},      // 500.5, double 500.49999999999994
        {"-15.625", "32.032", {-501, -500, -500}},  // a return
        {"-1.005", "100", {-101, -100, -100}},
        {"0.999", "0.999", {1, 1, 0}},  // 0.998001
        {"-0.999", "0.999", {-1, -1, 0}},
        {"3", "1234567.891", {3703704, 3703704, 3703703}},  // 3703703.673
        // 9,007,199,254,740.992 x 1000 is 2^53 won; the double of the quantity is not exact.
        {"9007199254740.992", "1000", {k2p53, k2p53, k2p53}},
    };
    for (const Case& c : cases)
        for (Rounding r : kModes)
            EXPECT_EQ(money::roundedProduct(dec(c.quantity), dec(c.price), r),
                      Won(pick(c.expected, r)))
                << c.quantity << " x " << c.price << " mode " << int(r);

    // Both factors are valid alone; their product is far beyond what 64-bit won can hold.
    const Decimal3 most = Decimal3::fromThousandths(Decimal3::kMaxThousandths);
    EXPECT_THROW(money::roundedProduct(most, most), money::RangeError);
}

TEST(Decimal3, RateDerivedPricesAreRoundedToTheirPlaces) {
    struct Case {
        const char* price;
        qint64 num, den;
        // Sets the place rounded to, not the unit of the result: 1.73 at two places is still
        // expected as 1730 thousandths.
        int decimals;
        Modes expected;  // thousandths
    };
    // 3.45 x 1 / 2 = 1.725 is a tie at two places, between 1.72 and 1.73; the even one is 1.72. At
    // no places 1234.567 / 3 = 411.522 rounds up to 412 and truncates to 411.
    const Case cases[] = {
        {"3.45", 1, 2, 2, {1730, 1720, 1720}},  // 1.725
        {"-3.45", 1, 2, 2, {-1730, -1720, -1720}},
        {"1234.567", 1, 3, 3, {411522, 411522, 411522}},  // 411.522333...
        {"1234.567", 1, 3, 0, {412000, 412000, 411000}},
        {"100",
         115,
         100,
         0,
         {115000, 115000, 115000}},  // 100 x 1.15 in doubles: 114.99999999999999
        {"2.5", 1, 1, 0, {3000, 2000, 2000}},
    };
    for (const Case& c : cases)
        for (Rounding r : kModes)
            EXPECT_EQ(dec(c.price).mulDiv(c.num, c.den, c.decimals, r).thousandths(),
                      pick(c.expected, r))
                << c.price << " x " << c.num << " / " << c.den << " mode " << int(r);

    // The same from a rate applied in doubles.
    EXPECT_EQ(Decimal3::fromDouble(3.45 / 2, 2), dec("1.73"));
    // The double product is 114.99999999999999, so truncation gives 115 only because the double is
    // read as a decimal first.
    EXPECT_EQ(Decimal3::fromDouble(1.15 * 100, 0, Rounding::TowardZero), dec("115"));
    EXPECT_THROW(dec("1").mulDiv(1, 1, 4), std::invalid_argument);
}

TEST(MoneyText, ShownExactlyAtAnySize) {
    EXPECT_EQ(Won(0).toText(), QStringLiteral("0"));
    EXPECT_EQ(Won(-1234567).toText(), QStringLiteral("-1,234,567"));
    // Beyond 2^53 a double would show ...992.
    EXPECT_EQ(Won(k2p53 + 1).toText(), QStringLiteral("9,007,199,254,740,993"));
    // The magnitude of kMin64 has no positive 64-bit counterpart, so its digits cannot be had by
    // negating it in that type.
    EXPECT_EQ(Won(kMin64).toText(), QStringLiteral("-9,223,372,036,854,775,808"));

    struct Case {
        const char* value;
        int decimals;
        const char* text;
    };
    // No mode is passed, and ties go away from zero: 1234.5 shows as 1,235 and -1234.5 as -1,235.
    // Missing places are filled with zeros, and -0.4 rounded to none loses its minus along with
    // its value.
    const Case cases[] = {
        {"1234.5", 0, "1,235"},   {"-1234.5", 0, "-1,235"},
        {"1234.5", 1, "1,234.5"}, {"1234.5", 3, "1,234.500"},
        {"1.005", 2, "1.01"},     {"-0.4", 0, "0"},
        {"0.001", 3, "0.001"},    {"1000000000000000.001", 3, "1,000,000,000,000,000.001"},
    };
    // As std::string the text is compared with the literal by content, not by pointer.
    for (const Case& c : cases)
        EXPECT_EQ(dec(c.value).toText(c.decimals).toStdString(), c.text)
            << c.value << " at " << c.decimals;
}
