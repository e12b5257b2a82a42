#pragma once
// The calendar periods and small text helpers that nearly every window uses. Weeks run from
// Sunday to Saturday; quarters and halves are calendar ones. Except for the two week functions,
// results carry no time of day.

#include <QDateTime>
#include <QString>

namespace datetext {

QDateTime DateBeginOfWeek(const QDateTime& d);
QDateTime dateEndOfWeek(const QDateTime& d);
QDateTime dateBeginOfMonth(const QDateTime& d);
QDateTime dateEndOfMonth(const QDateTime& d);
QDateTime dateBeginOfQuarter(const QDateTime& d);
QDateTime dateEndOfQuarter(const QDateTime& d);
QDateTime dateBeginOfYear(const QDateTime& d);
QDateTime dateEndOfYear(const QDateTime& d);
QDateTime BeginOfQuarter1(const QDateTime& d);
QDateTime EndOfQuarter1(const QDateTime& d);
QDateTime BeginOfQuarter2(const QDateTime& d);
QDateTime EndOfQuarter2(const QDateTime& d);
QDateTime BeginOfQuarter3(const QDateTime& d);
QDateTime EndOfQuarter3(const QDateTime& d);
QDateTime BeginOfQuarter4(const QDateTime& d);
QDateTime EndOfQuarter4(const QDateTime& d);
// Starts of the last 3, 6 and 12 months that end with d's month.
QDateTime Month3start(const QDateTime& d);
QDateTime Month6start(const QDateTime& d);
QDateTime Month12start(const QDateTime& d);

// The last width characters of thirteen zeros followed by text: codes and serials padded with
// leading zeros ("15", 6 gives "000015"; a longer text loses its leading characters).
QString Zero_Chr(const QString& A_Zero, int A_Lang);

// Creates a folder and every missing parent; failures are left to the file write that follows.
void MkDirMulti(const QString& sPath);

// Replaces sLookFor until none is left, searching again from the start after each replacement,
// so that an occurrence formed by joining the text around a removed one goes too.
QString SearchAndReplace(const QString& sSrc, const QString& sLookFor, const QString& sReplaceWith);

// The digits of s in their order ("123-45-67890" gives "1234567890").
QString gfDelallstr(const QString& s);

}  // namespace datetext
