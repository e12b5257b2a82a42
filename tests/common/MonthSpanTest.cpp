// Reading a period through monthly sums: whole months from the sums, the rows of the months the
// period only touches, and nothing counted twice or left out, held against summing every row.

#include <gtest/gtest.h>

#include <QDate>
#include <map>

#include "common/balance/MonthSpan.h"

using balance::monthSpan;

namespace {

// One row a day over three years, the amount told apart by its date, and their monthly sums.
struct Days {
    std::map<QString, qint64> rows;
    std::map<int, qint64> months;
    Days() {
        for (QDate d(2015, 11, 1); d <= QDate(2018, 2, 28); d = d.addDays(1)) {
            const qint64 amount = d.year() * 10000 + d.month() * 100 + d.day();
            rows[d.toString(Qt::ISODate)] = amount;
            months[balance::monthNumber(d.year(), d.month())] += amount;
        }
    }
};

struct Sums {
    qint64 period = 0, after = 0;
    bool operator==(const Sums& o) const { return period == o.period && after == o.after; }
};

TEST(MonthSpanTest, WholeMonthsAndTheRowsOfTouchedMonthsGiveTheSumsOfEveryRow) {
    const Days days;
    const char* periods[][2] = {
        {"2016-01-01", "2016-12-31"},  // whole year
        {"2016-01-15", "2016-12-31"},  // starts inside a month
        {"2016-01-01", "2016-12-15"},  // ends inside a month
        {"2016-01-15", "2016-12-15"},  // both
        {"2016-03-05", "2016-03-20"},  // inside one month
        {"2016-03-01", "2016-03-31"},  // one whole month
        {"2016-03-01", "2016-03-30"},  // one month but its last day
        {"2016-03-02", "2016-03-31"},  // one month but its first day
        {"2016-02-29", "2016-02-29"},  // one leap day
        {"2016-12-31", "2017-01-01"},  // across a year end
        {"2016-11-30", "2017-02-01"},  // a whole month between two touched ones
        {"2016-05-10", "2016-03-31"},  // start after the end: only what lies after
        {"2016-05-10", "2016-03-15"},  // the same, ending inside a month
        {"2017-12-31", "2018-02-28"},  // to the last row
        {"2015-11-01", "2015-11-01"},  // the first row alone
    };
    for (const auto& p : periods) {
        const QString start = QString::fromLatin1(p[0]), end = QString::fromLatin1(p[1]);
        SCOPED_TRACE((start + QStringLiteral(" ~ ") + end).toStdString());
        Sums every;
        for (const auto& [date, amount] : days.rows) {
            if (date >= start && date <= end) every.period += amount;
            if (date > end) every.after += amount;
        }
        const std::optional<balance::MonthSpan> span = monthSpan(start, end);
        ASSERT_TRUE(span);
        ASSERT_LE(span->rowMonths.size(), 2u);
        Sums read;
        for (const auto& [month, sum] : days.months) {
            if (month < span->lowestSummed()) continue;
            if (span->hasWhole() && month >= span->firstWhole && month <= span->lastWhole)
                read.period += sum;
            if (month > span->endMonth) read.after += sum;
        }
        for (const auto& [from, to] : span->rowMonths)
            for (auto it = days.rows.lower_bound(from); it != days.rows.end() && it->first <= to;
                 ++it) {
                if (it->first >= start && it->first <= end) read.period += it->second;
                if (it->first > end) read.after += it->second;
            }
        EXPECT_EQ(read.period, every.period);
        EXPECT_EQ(read.after, every.after);
    }
}

TEST(MonthSpanTest, OnlyDatesInTheRowsFormHaveASpan) {
    EXPECT_TRUE(monthSpan(QStringLiteral("2016-01-01"), QStringLiteral("2016-01-31")));
    for (const char* bad : {"", "2016-1-5", "2016-02-30", "20160101", "2016-01-01 ", "날짜"}) {
        EXPECT_FALSE(monthSpan(QString::fromUtf8(bad), QStringLiteral("2016-01-31"))) << bad;
        EXPECT_FALSE(monthSpan(QStringLiteral("2016-01-01"), QString::fromUtf8(bad))) << bad;
    }
    // A year of whole months reads no row at all.
    const auto year = monthSpan(QStringLiteral("2016-01-01"), QStringLiteral("2016-12-31"));
    ASSERT_TRUE(year);
    EXPECT_TRUE(year->rowMonths.empty());
    EXPECT_EQ(year->firstWhole, 201601);
    EXPECT_EQ(year->lastWhole, 201612);
}

}  // namespace
