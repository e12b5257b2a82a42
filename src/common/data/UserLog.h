#pragma once
// The user log: one row of table log per sign-in, exit and data initialisation.

#include <QDateTime>
#include <QString>

class Tdbmdl_f;

namespace userlog {

// Date and time of a log row, both from one reading of the clock.
struct Stamp {
    QString date;  // yyyy-mm-dd
    QString time;  // hh:mm:ss
};
Stamp stamp(const QDateTime& now);

// Writes the row of event gubun ("Login", "Logout", "Initialize") for the employee daNo: code
// and name come from his damdang row. Starts the write transaction when needed and commits;
// rolls back and rethrows on failure.
void write(Tdbmdl_f* dm, int daNo, const QString& gubun,
           const QDateTime& now = QDateTime::currentDateTime());

// The same row as part of a larger write: runs in the write transaction, which must be active,
// and leaves the commit to the caller.
void insertRow(Tdbmdl_f* dm, int daNo, const QString& gubun,
               const QDateTime& now = QDateTime::currentDateTime());

}  // namespace userlog
