#pragma once
// What the sign-in says when a data server refuses the account this computer signs in with. A
// server the setup made admits the shop's own account, which the server computer's User.ini
// holds; another computer signs in with it only once the same two lines are in its own User.ini.

#include <QString>

#include "platform/db/DbError.h"

namespace signin {

// The Korean cause the connection-failure dialog shows for e, a failure to open databaseName: the
// error's own sentence; for an account a server refused, in its place, which lines of section
// [User] of the settings file at iniPath to copy from the server computer (or to check, where it
// has them).
QString connectionCause(const db::DbError& e, const QString& databaseName, const QString& iniPath);

// The whole of what the sign-in says when the data file of this computer (databaseName names no
// server) is held by another program's engine: the file is open in another Quorvan on this
// computer. Empty for any other failure. The engine's words (an I/O error of its lock, an
// engine instance incompatible with the current one) and the checklist of a failed connection
// tell the clerk nothing there is to do.
QString openInAnotherProgram(const db::DbError& e, const QString& databaseName);

}  // namespace signin
