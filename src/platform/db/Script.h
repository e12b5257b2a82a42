#pragma once
#include <QString>
#include <QStringList>

namespace db {

class Database;

// Splits a script in the form Firebird's isql reads: statements end with the terminator, which
// "SET TERM" changes (for procedure and trigger bodies); comments and quoted text may hold the
// terminator. Other isql commands ("SET ...") are dropped; "COMMIT" stays a statement.
QStringList splitScript(const QString& script);

// A statement of a script with the comments written before it (after the statement before it),
// each comment's text without its "/*" and "*/": where a script numbers or explains its
// statements.
struct ScriptStatement {
    QString sql;
    QStringList leadingComments;
};
QList<ScriptStatement> splitScriptWithComments(const QString& script);

// Runs every statement of a script, each committed on its own as isql does with DDL.
void runScript(Database& db, const QString& script);
// The same for statements already split.
void runStatements(Database& db, const QStringList& statements);

}  // namespace db
