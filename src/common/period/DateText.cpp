/*
 * Works out the first and last days of calendar periods, and pads, strips and replaces in short
 * texts. Month, quarter and year functions take the calendar date of their argument and build a
 * new midnight from it, while the week functions shift the given moment by whole days and so keep
 * its time. Where the length of a period varies, its end is found from the start of the next one,
 * less a day.
 */
#include "common/period/DateText.h"

#include <QDir>

namespace datetext {

namespace {
QDateTime day(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}
QDateTime day(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}
// Weekday number with Sunday as 1 and Saturday as 7.
int weekday(const QDate& d) {
    // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
    return d.dayOfWeek() % 7 + 1;
}
int quarterStartMonth(int month) {
    // The integer division drops the place within the quarter: August gives (8 - 1) / 3 * 3 + 1 =
    // 7.
    return (month - 1) / 3 * 3 + 1;
}
}  // namespace

QDateTime DateBeginOfWeek(const QDateTime& d) {
    if (!d.isValid()) return QDateTime();
    // A Wednesday is weekday 4 and goes back three days; a Sunday stays where it is.
    return d.addDays(1 - weekday(d.date()));
}

QDateTime dateEndOfWeek(const QDateTime& d) {
    if (!d.isValid()) return QDateTime();
    return DateBeginOfWeek(DateBeginOfWeek(d).addDays(7)).addDays(-1);
}

QDateTime dateBeginOfMonth(const QDateTime& d) {
    return day(d.date().year(), d.date().month(), 1);
}

QDateTime dateEndOfMonth(const QDateTime& d) {
    const QDate first(d.date().year(), d.date().month(), 1);
    // Stepping back from the next month's first day needs no table of lengths: February 2024 gives
    // 1 March less a day, the 29th.
    return day(first.addMonths(1).addDays(-1));
}

QDateTime dateBeginOfQuarter(const QDateTime& d) {
    return day(d.date().year(), quarterStartMonth(d.date().month()), 1);
}

QDateTime dateEndOfQuarter(const QDateTime& d) {
    // A quarter has at most 92 days, so 93 days from its first day land early in the next one: 1
    // January 2023 leads to 4 April, whose quarter begins on 1 April, and a day less is 31 March.
    return dateBeginOfQuarter(dateBeginOfQuarter(d).addDays(93)).addDays(-1);
}

QDateTime dateBeginOfYear(const QDateTime& d) {
    return day(d.date().year(), 1, 1);
}
QDateTime dateEndOfYear(const QDateTime& d) {
    return day(d.date().year(), 12, 31);
}
QDateTime BeginOfQuarter1(const QDateTime& d) {
    return day(d.date().year(), 1, 1);
}
QDateTime EndOfQuarter1(const QDateTime& d) {
    return day(d.date().year(), 3, 31);
}
QDateTime BeginOfQuarter2(const QDateTime& d) {
    return day(d.date().year(), 4, 1);
}
QDateTime EndOfQuarter2(const QDateTime& d) {
    return day(d.date().year(), 6, 30);
}
QDateTime BeginOfQuarter3(const QDateTime& d) {
    return day(d.date().year(), 7, 1);
}
QDateTime EndOfQuarter3(const QDateTime& d) {
    return day(d.date().year(), 9, 30);
}
QDateTime BeginOfQuarter4(const QDateTime& d) {
    return day(d.date().year(), 10, 1);
}
QDateTime EndOfQuarter4(const QDateTime& d) {
    return day(d.date().year(), 12, 31);
}

QDateTime Month3start(const QDateTime& d) {
    // Two months back, since d's own month is the third: a day in March gives 1 January.
    return day(QDate(d.date().year(), d.date().month(), 1).addMonths(-2));
}
QDateTime Month6start(const QDateTime& d) {
    return day(QDate(d.date().year(), d.date().month(), 1).addMonths(-5));
}
QDateTime Month12start(const QDateTime& d) {
    return day(QDate(d.date().year(), d.date().month(), 1).addMonths(-11));
}

QString Zero_Chr(const QString& A_Zero, int A_Lang) {
    // A negative count would make right() return the whole text, zeros included.
    if (A_Lang <= 0) return QString();
    return (QStringLiteral("0000000000000") + A_Zero).right(A_Lang);
}

void MkDirMulti(const QString& sPath) {
    QString p = sPath;
    if (p.endsWith(u'\\') || p.endsWith(u'/')) p.chop(1);
    // Nothing is left to create for an empty path or a bare drive such as "C:", with or without
    // its slash.
    if (p.size() <= 2) return;
    p.replace(u'\\', u'/');
    QDir().mkpath(p);
}

QString SearchAndReplace(const QString& sSrc, const QString& sLookFor,
                         const QString& sReplaceWith) {
    // An empty search text is found at every position, so it must not reach the replacing below.
    if (sLookFor.isEmpty()) return sSrc;
    QString s = sSrc;
    // A replacement holding the searched text would never end; replace once in that case.
    if (sReplaceWith.contains(sLookFor)) return s.replace(sLookFor, sReplaceWith);
    // With "ab" replaced by nothing, "aabb" becomes "ab" and then empty; a single pass would stop
    // at "ab".
    for (qsizetype i = s.indexOf(sLookFor); i >= 0; i = s.indexOf(sLookFor))
        s.replace(i, sLookFor.size(), sReplaceWith);
    return s;
}

QString gfDelallstr(const QString& s) {
    QString out;
    out.reserve(s.size());
    // The plain range test keeps ASCII digits only; digits of other scripts, which isDigit() would
    // accept, are dropped.
    for (QChar c : s)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

}  // namespace datetext
