#pragma once
#include <QString>
#include <QStringList>

namespace db {

class Database;

// Splits a script in the form Firebird's isql reads: statements end with the terminator, which
// "SET TERM" changes (for procedure and trigger bodies); comments and quoted text may hold the
// terminator. Other isql commands ("SET ...") are dropped; "COMMIT" stays a statement.
QStringList splitScript(const QString& script);

// Runs every statement of a script, each committed on its own as isql does with DDL.
void runScript(Database& db, const QString& script);

}  // namespace db
