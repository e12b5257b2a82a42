/*
 * Works out a new date range from a shortcut and keeps no state. Whole periods come from pairs of
 * datetext functions, which take date-times, so a date goes in as midnight and only the date of
 * the result is kept; steps by day, month and year use QDate directly.
 */
#include "common/period/PeriodShortcuts.h"

#include "common/period/DateText.h"

namespace period {

namespace {
QDateTime at(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}
using Fn = QDateTime (*)(const QDateTime&);
// Both ends are taken from the same day d, so a begin and finish of one kind give a whole period,
// its last day included.
Range by(Fn begin, Fn finish, const QDate& d) {
    return {begin(at(d)).date(), finish(at(d)).date()};
}
}  // namespace

Range apply(Shortcut s, const QDate& today, const QDate& start, const QDate& end) {
    using namespace datetext;
    // Month steps count from the first, because addMonths shortens a day such as the 31st to fit
    // the target month.
    const QDate monthOfEnd(end.year(), end.month(), 1);
    switch (s) {
        case Shortcut::NowDate:
            return {today, today};
        case Shortcut::NowWeek:
            return by(DateBeginOfWeek, dateEndOfWeek, today);
        case Shortcut::NowMonth:
            return by(dateBeginOfMonth, dateEndOfMonth, today);
        case Shortcut::NowYear:
            return by(dateBeginOfYear, dateEndOfYear, today);
        case Shortcut::MinusDay:
            return {start.addDays(-1), end.addDays(-1)};
        case Shortcut::PlusDay:
            return {start.addDays(1), end.addDays(1)};
        case Shortcut::MinusWeek:
            // The end date moves a week and is then widened to its full week: Wednesday 15 May
            // 2024 leads to the 8th, and so to Sunday 5 to Saturday 11 May.
            return by(DateBeginOfWeek, dateEndOfWeek, end.addDays(-7));
        case Shortcut::PlusWeek:
            return by(DateBeginOfWeek, dateEndOfWeek, end.addDays(7));
        case Shortcut::MinusMonth:
            // An end of 31 March 2024 gives 1 February and, as 1 March less a day, 29 February.
            return {monthOfEnd.addMonths(-1), monthOfEnd.addDays(-1)};
        case Shortcut::PlusMonth:
            return {monthOfEnd.addMonths(1), monthOfEnd.addMonths(2).addDays(-1)};
        case Shortcut::MinusYear:
            return {QDate(end.year() - 1, 1, 1), QDate(end.year() - 1, 12, 31)};
        case Shortcut::PlusYear:
            return {QDate(end.year() + 1, 1, 1), QDate(end.year() + 1, 12, 31)};
        case Shortcut::Quarter1:
            return by(BeginOfQuarter1, EndOfQuarter1, end);
        case Shortcut::Quarter2:
            return by(BeginOfQuarter2, EndOfQuarter2, end);
        case Shortcut::Quarter3:
            return by(BeginOfQuarter3, EndOfQuarter3, end);
        case Shortcut::Quarter4:
            return by(BeginOfQuarter4, EndOfQuarter4, end);
        case Shortcut::Half1:
            // A half runs from the start of its first quarter to the end of its second.
            return by(BeginOfQuarter1, EndOfQuarter2, end);
        case Shortcut::Half2:
            return by(BeginOfQuarter3, EndOfQuarter4, end);
    }
    // Reached only by a value outside the enum; the dates then stay as they are.
    return {start, end};
}

}  // namespace period
