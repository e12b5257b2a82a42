/*
 * Checks how numbers turn into grouped decimal text through two overloads of format: one takes a
 * QVariant, the other an integer with a decimal scale. Each test walks a table of format, input
 * and expected text. Cases such as 1.005 giving 1.01 stand in both tables, so the two paths are
 * held to the same rounding.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/ui/NumberFormat.h"

using ui::NumberFormat;

TEST(NumberFormat, FixedUpToAndPercent) {
    struct Case {
        NumberFormat f;
        QVariant v;
        const char* text;
    };
    const NumberFormat f0 = NumberFormat::fixed("format_0", 0),
                       f2 = NumberFormat::fixed("format_2", 2),
                       f3 = NumberFormat::fixed("format_3", 3),
                       s2 = NumberFormat::upTo("format_s2", 2),
                       pc = NumberFormat::percentFormat("format_percent");
    // Rounding comes before grouping, so the carry in 999.995 gains a comma. A null QVariant reads
    // as zero. Fixed formats keep their zeros, while upTo drops them: 12.0 gives 12.
    const Case cases[] = {
        {f0, 1234567.0, "1,234,567"},
        {f0, -1234567.0, "-1,234,567"},
        {f0, 0.5, "1"},  // half away from zero
        {f0, -0.5, "-1"},
        {f0, -0.4, "0"},  // no "-0"
        {f0, QVariant(), "0"},
        {f2, 1.005, "1.01"},  // the value as written, not its binary neighbour
        {f2, 2.675, "2.68"},
        {f2, 999.995, "1,000.00"},
        {f2, QVariant(), "0.00"},
        {f3, 0.1 * 3, "0.300"},
        {s2, 12.5, "12.5"},
        {s2, 12.0, "12"},
        {s2, 12.345, "12.35"},
        {pc, 0.12345, "12.35%"},
        {f0, 9007199254740992.0, "9,007,199,254,740,992"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.f.format(c.v).toStdString(), c.text) << c.f.name.toStdString();
}

// Exact values (whole won, thousandths) take the same rounding and grouping without a double.
TEST(NumberFormat, ExactUnitsAtAnySize) {
    // The value is units divided by ten to the power of scale: 12345 at scale 5 is 0.12345, shown
    // as 12.35%.
    struct Case {
        NumberFormat f;
        qint64 units;
        int scale;
        const char* text;
    };
    const NumberFormat f0 = NumberFormat::fixed("format_0", 0),
                       f2 = NumberFormat::fixed("format_2", 2),
                       s2 = NumberFormat::upTo("format_s2", 2),
                       pc = NumberFormat::percentFormat("format_percent");
    // The lowest qint64 has no positive counterpart in its type, so plain negation cannot strip
    // its sign.
    const Case cases[] = {
        {f0, 9007199254740993, 0, "9,007,199,254,740,993"},  // a double would show ...992
        {f0, std::numeric_limits<qint64>::min(), 0, "-9,223,372,036,854,775,808"},
        {f0, -4, 1, "0"},  // -0.4: no "-0"
        {f0, 1005, 3, "1"},
        {f2, 1005, 3, "1.01"},
        {f2, -1005, 3, "-1.01"},
        {f2, 5, 3, "0.01"},
        {f2, 7, 0, "7.00"},
        {s2, 12500, 3, "12.5"},
        {pc, 12345, 5, "12.35%"},
        {pc, 3, 0, "300.00%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.f.format(c.units, c.scale).toStdString(), c.text) << c.units << "e-" << c.scale;
}
