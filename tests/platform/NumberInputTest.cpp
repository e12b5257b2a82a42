/*
 * Checks how typed text is read as a number, or refused with a status that says why. One table
 * gives the text, the decimals allowed and the expected outcome, and one loop runs readNumber over
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/NumberInput.h"

namespace {

TEST(NumberInput, ReadsNumbersAsTypedAndRefusesSlips) {
    using S = ui::NumberInput;
    struct Case {
        const char* text;
        int decimals;
        S::Status status;
        double value;
    };
    // Commas are optional but must group by threes from the right. Decimals of -1 set no limit, as
    // 0.001 shows. Fifteen digits pass and sixteen are too large, decimals included:
    // 123456789012.3456 has 12 + 4.
    const Case cases[] = {
        {"1,234", 0, S::Ok, 1234},
        {"  -1,234,567.5 ", 2, S::Ok, -1234567.5},
        {"1234567", 0, S::Ok, 1234567},
        {".5", 1, S::Ok, 0.5},
        {"7.", 0, S::Ok, 7},
        {"2.500", 1, S::Ok, 2.5},  // trailing zeros are no decimals
        {"-0", 0, S::Ok, 0},
        {"0.001", -1, S::Ok, 0.001},
        {"999,999,999,999,999", 0, S::Ok, 999999999999999},
        {"", 2, S::Empty, 0},
        {"   ", 2, S::Empty, 0},
        {"12a", 2, S::NotANumber, 0},
        {"abc", 2, S::NotANumber, 0},
        {"1,23", 2, S::NotANumber, 0},
        {"1234,567", 2, S::NotANumber, 0},
        {",123", 2, S::NotANumber, 0},
        {"1.2.3", 2, S::NotANumber, 0},
        {"1.2,5", 2, S::NotANumber, 0},
        {"--1", 2, S::NotANumber, 0},
        {"1-", 2, S::NotANumber, 0},
        {"+1", 2, S::NotANumber, 0},
        {"-", 2, S::NotANumber, 0},
        {".", 2, S::NotANumber, 0},
        {"1e5", 2, S::NotANumber, 0},
        {"１２", 2, S::NotANumber, 0},
        {"1.234", 2, S::TooManyDecimals, 0},
        {"10.5", 0, S::TooManyDecimals, 0},
        {"1,000,000,000,000,000", 0, S::TooLarge, 0},
        {"123456789012.3456", 4, S::TooLarge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const S n = ui::readNumber(QString::fromUtf8(c.text), c.decimals);
        EXPECT_EQ(n.status, c.status);
        // The 0 in the refused rows is a filler that is not compared.
        if (c.status == S::Ok) {
            EXPECT_EQ(n.value, c.value);
            // Negative zero equals 0, so the comparison above cannot tell them apart; only the
            // sign bit can.
            EXPECT_FALSE(c.value == 0 && std::signbit(n.value));  // no "-0" in a cell
        }
    }
}

}  // namespace
