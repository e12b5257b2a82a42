#pragma once
// The code a data file carries (triggers, procedures, functions, views, packages) and the
// privileges it brings, made safe before the file is written as its administrator: such code
// runs as whoever writes, and a mapping or an administrator grant would let the shop's account
// sign in as the administrator once the file is served.
// The file's own text or flags prove nothing (a catalog can keep one text over other compiled
// code, or flag its own trigger as the engine's), and a genuine older file's text may differ
// from ours in case, blanks and comments. So every piece of code whose name the schema knows is
// made again from the db/ scripts compiled into the program, and only code whose name no script
// gives is refused, by name. "The schema" is every script, the older schema's and the steps'
// since, so that a new step counts without a list kept by hand.

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace upgrade {

struct SchemaStep;

// The file's code whose name no script gives, each as "트리거 NAME", "프로시저 NAME", ..., whatever
// its system flag says; the engine's own objects are not the file's. Reads the catalog only.
// Throws db::DbError.
QStringList foreignObjects(db::Database& database, const QList<SchemaStep>& steps);
QStringList foreignObjects(db::Database& database);  // of schemaSteps()

// Mappings, grants of RDB$ADMIN, and grants to PUBLIC beyond the engine's own reading of its
// catalog, each as "매핑 NAME", "권한 RDB$ADMIN → PUBLIC", ... Reads the catalog only.
QStringList broughtPrivileges(db::Database& database);

// What making a file safe to write as its administrator did, or why it refused.
struct MadeSafe {
    QStringList foreign;  // code of unknown names, or privileges that could not be taken: refused
    QStringList removed;  // privileges taken away
    int remade = 0;       // pieces of code made again from the scripts
};

// Run on a file opened without its database triggers, as its administrator, before anything
// else: refuses code of unknown names (nothing is changed then); takes away the privileges the
// file brings; makes every trigger, procedure, function and view the schema knows by name again
// from the scripts, as the file's version has it (the older schema's on a file not yet upgraded;
// a step the file lacks leaves its objects to the step), and drops those the scripts drop.
// Throws db::DbError where a statement fails.
MadeSafe makeSafeForAdministrator(db::Database& database, const QList<SchemaStep>& steps);
MadeSafe makeSafeForAdministrator(db::Database& database);  // of schemaSteps()

// The Korean refusal naming them; notDone ends it ("업그레이드하지 않았습니다.").
QString foreignObjectsRefusal(const QStringList& objects, const QString& notDone);

}  // namespace upgrade
