#include "common/balance/MonthSpan.h"

#include <QDate>

namespace balance {

namespace {

std::optional<QDate> dateOf(const QString& text) {
    const QDate d = QDate::fromString(text, Qt::ISODate);
    // Only the ten-character form the rows hold: a text the database would compare otherwise
    // is read from rows alone.
    if (!d.isValid() || d.toString(Qt::ISODate) != text) return std::nullopt;
    return d;
}

int monthNumberOf(const QDate& d) {
    return monthNumber(d.year(), d.month());
}

QDate firstDay(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

QDate lastDay(const QDate& d) {
    return QDate(d.year(), d.month(), d.daysInMonth());
}

int nextMonth(int m) {
    return m % 100 == 12 ? (m / 100 + 1) * 100 + 1 : m + 1;
}

int previousMonth(int m) {
    return m % 100 == 1 ? (m / 100 - 1) * 100 + 12 : m - 1;
}

std::pair<QString, QString> wholeMonth(const QDate& d) {
    return {firstDay(d).toString(Qt::ISODate), lastDay(d).toString(Qt::ISODate)};
}

}  // namespace

int monthNumber(int year, int month) {
    return year * 100 + month;
}

int MonthSpan::lowestSummed() const {
    return hasWhole() ? firstWhole : nextMonth(endMonth);
}

std::optional<MonthSpan> monthSpan(const QString& start, const QString& end) {
    const std::optional<QDate> s = dateOf(start), e = dateOf(end);
    if (!s || !e) return std::nullopt;
    MonthSpan span;
    span.endMonth = monthNumberOf(*e);
    if (*s > *e) {
        // No period; the rest of the end date's month lies after it.
        if (*e != lastDay(*e)) span.rowMonths.push_back(wholeMonth(*e));
        return span;
    }
    const bool startWhole = s->day() == 1 && *e >= lastDay(*s);
    const bool endWhole = *e == lastDay(*e) && *s <= firstDay(*e);
    span.firstWhole = startWhole ? monthNumberOf(*s) : nextMonth(monthNumberOf(*s));
    span.lastWhole = endWhole ? monthNumberOf(*e) : previousMonth(monthNumberOf(*e));
    if (!startWhole) span.rowMonths.push_back(wholeMonth(*s));
    // A part of the end date's month: the period's days in it and the days after the end.
    if (!endWhole && monthNumberOf(*e) != monthNumberOf(*s))
        span.rowMonths.push_back(wholeMonth(*e));
    return span;
}

}  // namespace balance
