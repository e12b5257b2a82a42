#pragma once
// How a period of dates is read from the monthly sums that the database keeps beside the dated
// rows: the months the period covers whole come from the sums, and only the rows of a month it
// covers in part are read. The same holds for what lies after the period's end: the months after
// the end date's month come from the sums, the rest of the end date's month from its rows.
//
// The rows are read a whole calendar month at a time; the reader sorts each row by its own date
// into the period, after its end, or nowhere (before the start). No month is both summed and read.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace balance {

// A month as the sums hold it: year * 100 + month.
int monthNumber(int year, int month);

struct MonthSpan {
    // The months the period covers whole, as month numbers; none when firstWhole > lastWhole.
    int firstWhole = 0, lastWhole = -1;
    // The end date's month: every later month lies whole after the period.
    int endMonth = 0;
    // The months whose rows are read, each as its first and last date ("yyyy-mm-dd"); at most two.
    std::vector<std::pair<QString, QString>> rowMonths;
    bool hasWhole() const { return firstWhole <= lastWhole; }
    // The smallest month a reader of the sums needs.
    int lowestSummed() const;
};

// The span of the period from start to end ("yyyy-mm-dd" both). A start after the end is an
// empty period, with only what lies after the end. None when either text is not a date: the
// caller then reads rows alone.
std::optional<MonthSpan> monthSpan(const QString& start, const QString& end);

}  // namespace balance
