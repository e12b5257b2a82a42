/*
 * Checks the date, text and folder helpers of datetext against fixed expected values. The two date
 * tests walk tables built with at(), printing the input date when a row fails, so a broken
 * boundary can be found without a debugger. The text test calls the helpers directly, and the
 * folder test works inside a temporary directory that is removed when the test ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/period/DateText.h"

using namespace datetext;

namespace {
QDateTime at(int y, int m, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, mi));
}
}  // namespace

// Weeks run from Sunday to Saturday, and both ends keep the time of day of the input: Wednesday 16
// December 2026 at 15:30 gives the 13th and the 19th, both at 15:30.
TEST(DateText, Weeks) {
    struct Case {
        QDateTime d, begin, end;
    };
    const Case cases[] = {
        // Sunday is its own week start; Saturday ends the week
        {at(2026, 12, 13), at(2026, 12, 13), at(2026, 12, 19)},
        {at(2026, 12, 19), at(2026, 12, 13), at(2026, 12, 19)},
        {at(2026, 12, 16, 15, 30), at(2026, 12, 13, 15, 30),
         at(2026, 12, 19, 15, 30)},  // time kept
        // across a year end and a leap day
        {at(2026, 1, 1), at(2025, 12, 28), at(2026, 1, 3)},
        {at(2024, 2, 29), at(2024, 2, 25), at(2024, 3, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateBeginOfWeek(c.d), c.begin) << c.d.toString().toStdString();
        EXPECT_EQ(dateEndOfWeek(c.d), c.end) << c.d.toString().toStdString();
    }
    // An invalid date must come back invalid, not as some real Sunday.
    EXPECT_FALSE(DateBeginOfWeek(QDateTime()).isValid());
}

// Unlike the week functions, these drop the time of day: 10 February 2024 at 09:00 gives 1
// February at 00:00. An end is therefore midnight at the start of the last day, so a range
// compared by time would miss that day's later hours.
TEST(DateText, MonthsQuartersAndYears) {
    struct Case {
        QDateTime d;
        QDateTime (*f)(const QDateTime&);
        QDateTime expected;
    };
    // The MonthNstart rows count the current month as one of the N. From 20 January 2026,
    // Month3start goes back two months to 1 November 2025. Inputs such as 31 May must not slip a
    // month when a target month is shorter.
    const Case cases[] = {
        {at(2024, 2, 10, 9), dateBeginOfMonth, at(2024, 2, 1)},
        {at(2024, 2, 1), dateEndOfMonth, at(2024, 2, 29)},
        {at(2023, 2, 28), dateEndOfMonth, at(2023, 2, 28)},
        {at(2025, 12, 15), dateEndOfMonth, at(2025, 12, 31)},
        {at(2026, 11, 10), dateBeginOfQuarter, at(2026, 10, 1)},
        {at(2026, 11, 10), dateEndOfQuarter, at(2026, 12, 31)},
        {at(2026, 1, 1), dateEndOfQuarter, at(2026, 3, 31)},
        {at(2026, 6, 30), dateEndOfQuarter, at(2026, 6, 30)},
        {at(2026, 8, 1), dateEndOfQuarter, at(2026, 9, 30)},
        {at(2026, 8, 1, 10), dateBeginOfYear, at(2026, 1, 1)},
        {at(2026, 8, 1, 10), dateEndOfYear, at(2026, 12, 31)},
        {at(2026, 8, 1), BeginOfQuarter1, at(2026, 1, 1)},
        {at(2026, 8, 1), EndOfQuarter1, at(2026, 3, 31)},
        {at(2026, 8, 1), BeginOfQuarter2, at(2026, 4, 1)},
        {at(2026, 8, 1), EndOfQuarter2, at(2026, 6, 30)},
        {at(2026, 8, 1), BeginOfQuarter3, at(2026, 7, 1)},
        {at(2026, 8, 1), EndOfQuarter3, at(2026, 9, 30)},
        {at(2026, 8, 1), BeginOfQuarter4, at(2026, 10, 1)},
        {at(2026, 8, 1), EndOfQuarter4, at(2026, 12, 31)},
        {at(2026, 1, 20), Month3start, at(2025, 11, 1)},
        {at(2026, 2, 28), Month3start, at(2025, 12, 1)},
        {at(2026, 3, 31), Month3start, at(2026, 1, 1)},
        {at(2026, 5, 31), Month6start, at(2025, 12, 1)},
        {at(2026, 6, 1), Month6start, at(2026, 1, 1)},
        {at(2026, 12, 5), Month12start, at(2026, 1, 1)},
        {at(2026, 11, 5), Month12start, at(2025, 12, 1)},
        {at(2026, 1, 5), Month12start, at(2025, 2, 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.d), c.expected) << c.d.toString().toStdString();
}

TEST(DateText, TextHelpers) {
    EXPECT_EQ(Zero_Chr(QStringLiteral("15"), 6), QStringLiteral("000015"));
    EXPECT_EQ(Zero_Chr(QString(), 4), QStringLiteral("0000"));
    // Text longer than the width loses its leading characters: seven digits cut to six keep the
    // right-hand end.
    EXPECT_EQ(Zero_Chr(QStringLiteral("1234567"), 6), QStringLiteral("234567"));
    EXPECT_EQ(Zero_Chr(QStringLiteral("7"), 14), QStringLiteral("00000000000007"));

    // Removal repeats until no match is left: "aabb" becomes "ab", which matches again and becomes
    // empty.
    EXPECT_EQ(SearchAndReplace(QStringLiteral("aabb"), QStringLiteral("ab"), QString()), QString());
    EXPECT_EQ(SearchAndReplace(QStringLiteral("123-45-67890"), QStringLiteral("-"), QString()),
              QStringLiteral("1234567890"));
    EXPECT_EQ(SearchAndReplace(QStringLiteral("강남서초서"), QStringLiteral("서"), QString()),
              QStringLiteral("강남초"));
    // An empty search text matches nothing and leaves the input as it was.
    EXPECT_EQ(SearchAndReplace(QStringLiteral("abc"), QString(), QStringLiteral("x")),
              QStringLiteral("abc"));
    EXPECT_EQ(SearchAndReplace(QStringLiteral("a-b"), QStringLiteral("-"), QStringLiteral("--")),
              QStringLiteral("a--b"));  // terminates

    EXPECT_EQ(gfDelallstr(QStringLiteral("123-45-67890")), QStringLiteral("1234567890"));
    EXPECT_EQ(gfDelallstr(QString()), QString());
    // Everything but digits goes, letters and spaces included.
    EXPECT_EQ(gfDelallstr(QStringLiteral("전화 02)555-1234")), QStringLiteral("025551234"));
}

TEST(DateText, MkDirMultiMakesEveryMissingParent) {
    QTemporaryDir dir;
    // The path mixes separators, with backslashes and a trailing one after the temporary folder,
    // while the check below reads it with forward slashes.
    const QString p = dir.path() + QStringLiteral("\\Quorvan\\TableConf\\");
    MkDirMulti(p);
    EXPECT_TRUE(QDir(dir.path() + QStringLiteral("/Quorvan/TableConf")).exists());
    MkDirMulti(p);  // again: nothing to do, no error
    MkDirMulti(QStringLiteral("c:"));
}
