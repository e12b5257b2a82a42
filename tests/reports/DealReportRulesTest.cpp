// The rules of the totals, kind totals, price and monthly reports, apart from any window.

#include <gtest/gtest.h>

#include <cmath>

#include "reports/DealReportRules.h"
#include "support/TestData.h"

using namespace reports;

// The expected rows run in the order purchase, sale, return in, return out (B, A, D, C). They are
// compared by position, so reordering the table behind kindMeasures() fails here even when every
// entry is still correct.
TEST(DealReportRules, EachGoodsKindHasItsBandAndMeasuresInTheGridsOrder) {
    const struct {
        char kind;
        const char* band;
        const char* qty;
        const char* sum;
        const char* qtyColumn;
        const char* sumColumn;
    } expected[] = {
        {'B', "매입", "mi_su", "mi_sum", "cxGrid1TV1misu", "cxGrid1TV1migum"},
        {'A', "매출", "mc_su", "mc_sum", "cxGrid1TV1mcsu", "cxGrid1TV1mcgum"},
        {'D', "반품입고", "bi_su", "bi_sum", "cxGrid1TV1bisu", "cxGrid1TV1bigum"},
        {'C', "반품출고", "bc_su", "bc_sum", "cxGrid1TV1bcsu", "cxGrid1TV1bcgum"},
    };
    // The sizes must match before the loop starts, because it indexes kindMeasures() by the length
    // of the expected table and a shorter list would be read past its end.
    ASSERT_EQ(kindMeasures().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const KindMeasure& m = kindMeasures()[i];
        EXPECT_EQ(m.kind, QChar::fromLatin1(expected[i].kind)) << i;
        EXPECT_EQ(m.band, QString::fromUtf8(expected[i].band)) << i;
        EXPECT_EQ(m.quantityField, QLatin1String(expected[i].qty)) << i;
        EXPECT_EQ(m.amountField, QLatin1String(expected[i].sum)) << i;
        EXPECT_EQ(m.quantityColumn, QLatin1String(expected[i].qtyColumn)) << i;
        EXPECT_EQ(m.amountColumn, QLatin1String(expected[i].sumColumn)) << i;
    }
}

// Each kind gives two lines, quantity then amount, so four kinds make eight. With the kinds in the
// order A, B, C, D the amount of the second kind is at index 3, that of the third at 5 and that of
// the fourth at 7. Each sum takes the stored value with no change of sign, so returns are not
// subtracted from sales.
TEST(DealReportRules, MeasureLinesSumEachKindAsStoredWithoutNetting) {
    const QStringList lines = kindMeasureLines(QStringLiteral("m."));
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0],
              QStringLiteral("sum(case when (m.ch_gbcode_first = 'A') then m.ch_salesu else 0 "
                             "end)mc_su,"));
    EXPECT_EQ(lines[3],
              QStringLiteral("sum(case when (m.ch_gbcode_first = 'B') then m.ch_salesum else 0 "
                             "end)mi_sum,"));
    // The last has no comma; the query names run sale, purchase, return out, return in.
    EXPECT_EQ(lines[7], QStringLiteral("sum(case when (ch_gbcode_first = 'D') then ch_salesum "
                                       "else 0 end)bi_sum")
                            .replace(QStringLiteral("ch_"), QStringLiteral("m.ch_")));
    // An empty alias leaves the field names bare, for a statement that reads the lines without
    // naming the table.
    const QStringList plain = kindMeasureLines(QString());
    EXPECT_EQ(plain[5],
              QStringLiteral("sum(case when (ch_gbcode_first = 'C') then ch_salesum else 0 "
                             "end)bc_sum,"));
    for (const QString& l : plain)
        EXPECT_FALSE(l.contains(QStringLiteral("m."))) << l.toStdString();
}

// The box has an order of its own (A, B, D, C), which is neither that of the grid nor that of the
// query, so an index from one must not be used in another. An index of -1, which a Qt combo box
// gives for no selection, and 4, one past the last item, both give an empty condition and leave
// the query unrestricted.
TEST(DealReportRules, KindBoxItemsSelectOneKindAndNothingElseAddsACondition) {
    EXPECT_EQ(kindItems(), (QStringList{"매출", "매입", "반품입고", "반품출고"}));
    const struct {
        int index;
        const char* alias;
        const char* condition;
    } cases[] = {
        {0, "m.", "and (m.ch_gbcode_first = 'A')"},
        {1, "m.", "and (m.ch_gbcode_first = 'B')"},
        {2, "", "and (ch_gbcode_first = 'D')"},
        {3, "", "and (ch_gbcode_first = 'C')"},
        {-1, "m.", ""},
        {4, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindCondition(c.index, QString::fromLatin1(c.alias)),
                  QString::fromLatin1(c.condition))
            << c.index;
    EXPECT_FALSE(kindOfItem(4).has_value());
}

// The rate is the difference divided by the previous price, times 100: 1000 to 1200 gives 200 /
// 1000 = 20. The divisor keeps its sign, so -2 to -3 gives -1 / -2 = 50. When the previous price
// counts as zero the rate is fixed at 100, or at 0 if the new price counts as zero too. The amount
// is still taken from the full prices, which is why 0.4 to 0.6 shows 0.2 with a rate of 0.
TEST(DealReportRules, PriceChangeAgainstThePreviousLine) {
    const struct {
        double previous, price, amount, rate;
    } cases[] = {
        {1000, 1200, 200, 20},
        {1000, 0, -1000, -100},
        {0, 500, 500, 100},
        {0, 0, 0, 0},
        // A price whose integer part is 0 counts as zero in the rate.
        {0.5, 2, 1.5, 100},
        {2, 0.5, -1.5, -100},
        {0.4, 0.6, 0.2, 0},
        {-0.9, 3, 3.9, 100},
        {1000, 1000, 0, 0},
        {800, 1000, 200, 25},
        {-2, -3, -1, 50},
    };
    for (const auto& c : cases) {
        // The new price is the first argument and the previous one the second, the reverse of the
        // order in the table.
        const PriceChange p = priceChange(c.price, c.previous);
        EXPECT_FALSE(p.first);
        EXPECT_NEAR(p.amount, c.amount, 1e-9) << c.previous << " -> " << c.price;
        EXPECT_NEAR(p.rate, c.rate, 1e-9) << c.previous << " -> " << c.price;
    }
    // No previous price is different from a previous price of 0. From 0 to 500 is a change of 500
    // at 100 percent, while a line without a predecessor is marked as first and has no change at
    // all.
    const PriceChange none = priceChange(1234, std::nullopt);
    EXPECT_TRUE(none.first);
    EXPECT_EQ(none.amount, 0);
    EXPECT_EQ(none.rate, 0);
}

// The chain remembers only the line just before. Key 5 comes back after key 7 and starts again as
// a first line, although it had a price of 1200 earlier, so lines have to arrive sorted by key for
// a chain to stay whole.
TEST(DealReportRules, ChainsStartAgainAtEveryKeyAndTheFirstLineHasNoPrevious) {
    // (key, price) -> first?, amount
    const struct {
        qint64 key;
        double price;
        bool first;
        double amount;
    } lines[] = {
        // Key 0 (a removed customer) is a chain like any other, its first line included.
        {0, 700, true, 0},     {0, 900, false, 200}, {5, 1000, true, 0},
        {5, 1200, false, 200}, {7, 1200, true, 0},   {5, 900, true, 0},
    };
    // One chain object takes all the lines in turn, since the previous key and price live in it
    // between calls.
    PriceChain chain;
    for (const auto& l : lines) {
        const PriceChange c = chain.next(l.key, l.price);
        EXPECT_EQ(c.first, l.first) << l.key << " " << l.price;
        EXPECT_EQ(c.amount, l.amount) << l.key << " " << l.price;
    }
}

// The setting is the number of decimals as text, "0" to "3". The prices 1000 and 1100 average
// 1050, which setting "2" shows as 1,050.00.
TEST(DealReportRules, PriceStatisticsShareOneCellWithTheFormatOfTheSetting) {
    const struct {
        const char* setting;
        const char* avg;
        const char* max;
        const char* min;
    } cases[] = {
        {"0", "평균=1,050", "최대=1,100", "최소=1,000"},
        {"1", "평균=1,050.0", "최대=1,100.0", "최소=1,000.0"},
        {"2", "평균=1,050.00", "최대=1,100.00", "최소=1,000.00"},
        {"3", "평균=1,050.000", "최대=1,100.000", "최소=1,000.000"},
    };
    for (const auto& c : cases) {
        ui::GridData d;
        d.addColumn({QStringLiteral("dan"), QStringLiteral("단가"), true});
        // The records must exist before their cells can be filled, and the footer texts are
        // computed from these two values.
        d.setRecordCount(2);
        d.setNumber(0, 0, 1000);
        d.setNumber(1, 0, 1100);
        d.setFooterSummaries(priceStatistics(0, QString::fromLatin1(c.setting)));
        ASSERT_EQ(d.footerSummaries().size(), 3u);
        EXPECT_EQ(d.footerText(0), QString::fromUtf8(c.avg)) << c.setting;
        EXPECT_EQ(d.footerText(1), QString::fromUtf8(c.max)) << c.setting;
        EXPECT_EQ(d.footerText(2), QString::fromUtf8(c.min)) << c.setting;
        // Three lines in the one footer cell.
        EXPECT_EQ(d.footerLineCount(), 3);
        EXPECT_EQ(d.footerLine(2), 2);
    }
    // Any other setting: no format and no word before the value.
    for (const ui::SummaryItem& s : priceStatistics(0, QStringLiteral("x"))) {
        EXPECT_FALSE(s.format.has_value());
        EXPECT_TRUE(s.prefix.isEmpty());
    }
}

// A year is exactly four ASCII digits. Leading zeros are accepted, while blanks and full-width
// digits are not, although Unicode counts the latter as digits. A month needs a four-digit year, a
// hyphen and two digits from 01 to 12, and anything else gives 0. The day is not checked, so
// "2026-07" and "2026-05-" both give their month.
TEST(DealReportRules, YearsAreFourDigitsAndMonthsComeFromTheDateText) {
    const struct {
        const char* text;
        bool year;
    } years[] = {{"2026", true},  {"0999", true}, {"999", false},  {"20261", false},
                 {"20a6", false}, {"", false},    {" 202", false}, {"２０２６", false}};
    for (const auto& y : years) EXPECT_EQ(isYearText(QString::fromUtf8(y.text)), y.year) << y.text;

    const struct {
        const char* text;
        int month;
    } dates[] = {{"2013-12-31", 12}, {"2014-01-01", 1}, {"2026-07", 7},   {"2026-13-01", 0},
                 {"2026-00-05", 0},  {"2026-1-05", 0},  {"", 0},          {"2026/05/01", 0},
                 {"2026-05-", 5},    {"x026-05-01", 0}, {"2026-09-30", 9}};
    for (const auto& d : dates) EXPECT_EQ(monthOf(QString::fromLatin1(d.text)), d.month) << d.text;
}

// A share is the row divided by the total, times 100: rows of 300, 200 and 500 give 30, 20 and 50.
// The total has to be complete before the first share is taken, hence the two loops.
TEST(DealReportRules, SharesOfTheYearAddUpAndAZeroTotalGivesZero) {
    const double rows[] = {300, 200, 500};
    double total = 0, shares = 0;
    for (double r : rows) total += r;
    for (double r : rows) shares += shareOfYear(r, total);
    EXPECT_DOUBLE_EQ(shares, 100);
    EXPECT_DOUBLE_EQ(shareOfYear(1, 3), 100.0 / 3);  // unrounded
    // Returns: negative rows of a negative total have positive shares.
    EXPECT_DOUBLE_EQ(shareOfYear(-50, -200), 25);
    // Rows that cancel out: no division by zero.
    EXPECT_EQ(shareOfYear(100, 0), 0);
    // Zero divided by zero would be NaN in floating point, so the zero total has to be caught
    // before the division.
    EXPECT_EQ(shareOfYear(0, 0), 0);
    EXPECT_FALSE(std::isnan(shareOfYear(-100, 0)));
}
