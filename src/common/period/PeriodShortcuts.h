#pragma once
// The 18 period shortcuts of the period panel: each turns today and the current start and end
// dates into a new start and end. Stepping, quarters and halves take the end date as their
// reference; the day steps move each date on its own.

#include <QDate>

namespace period {

enum class Shortcut {
    NowDate,
    NowWeek,
    NowMonth,
    NowYear,
    MinusDay,
    PlusDay,
    MinusWeek,
    PlusWeek,
    MinusMonth,
    PlusMonth,
    MinusYear,
    PlusYear,
    Quarter1,
    Quarter2,
    Quarter3,
    Quarter4,
    Half1,
    Half2,
};

struct Range {
    QDate start, end;
    bool operator==(const Range&) const = default;
};

Range apply(Shortcut s, const QDate& today, const QDate& start, const QDate& end);

}  // namespace period
