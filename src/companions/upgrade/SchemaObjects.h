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

// The file's code and expressions that are not the schema's, and the objects owned by anyone
// but the administrator signed in ("다른 계정이 소유한 테이블 NAME (OWNER)"), each as "트리거
// NAME", "프로시저 NAME", "검사 제약 TABLE.NAME", "계산 열 TABLE.COLUMN", "열 기본값 TABLE.COLUMN",
// "도메인 검사 NAME", "식 색인 NAME", ...: of a name no script gives, or flagged as the engine's.
// The engine's own objects are not the file's: its system triggers on its own tables, and the
// triggers it makes of a CHECK constraint or a key's action (flagged so and tied to such a
// constraint), whose constraint is judged instead, against the scripts the file's version has
// run (a key the schema has dropped since is not the schema's). A trigger without a table is
// never the engine's, whatever its name or flag. Reads the catalog only. Throws db::DbError.
QStringList foreignObjects(db::Database& database, const QList<SchemaStep>& steps);
QStringList foreignObjects(db::Database& database);  // of schemaSteps()

// The statement foreignObjects runs on the catalog, of schemaSteps(): rows of a kind (TRIGGER,
// PROCEDURE, FUNCTION, VIEW, PACKAGE, CHECK, COMPUTED, DEFAULT, DOMAIN_DEFAULT, DOMAIN_CHECK,
// INDEX_EXPRESSION) and a name, none for a file of the schema's code alone. The server setup's
// grant step runs it before it grants anything.
QString foreignCodeSql();

// The statement broughtPrivileges reads the privileges on the file's structure with: rows of
// the privilege's words ("ALTER ANY TABLE"), its holder ("QVCLERK", "ROLE R", "PUBLIC") and the
// statement that takes it away, as the administrator signed in. The server setup's grant step
// takes them away with it and names them.
QString structurePrivilegesSql();

// The data objects no script gives (a table, a column of a table the scripts make, a
// generator, an index), each as "테이블 NAME", "열 TABLE.COLUMN", "발생기 NAME", "색인 NAME":
// a shop's own additions, which the upgrade of an older file names before it runs a step, since
// the upgraded file must hold what a new one holds. Reads the catalog only. Throws db::DbError.
QStringList unknownDataObjects(db::Database& database, const QList<SchemaStep>& steps);
QStringList unknownDataObjects(db::Database& database);  // of schemaSteps()

// Mappings, grants of RDB$ADMIN, grants to PUBLIC beyond the engine's own reading of its
// catalog, and every privilege on the file's structure (CREATE, ALTER ANY, DROP ANY, ALTER
// DATABASE) held by a user, a role or PUBLIC but the administrator signed in, each as "매핑
// NAME", "권한 RDB$ADMIN → PUBLIC", "권한 ALTER ANY TABLE → QVCLERK", "권한 CREATE TABLE → ROLE
// R", ... and the rights on the file's own objects that foreignRightsSql (CodeGrants.h) reads:
// "권한 ROLE QV_KEYS → QVCLERK", "권한 SELECT WRITER_KEY → ROLE QV_KEYS", ... Reads the catalog
// only.
QStringList broughtPrivileges(db::Database& database);

// What making a file safe to write as its administrator did, or why it refused.
struct MadeSafe {
    QStringList foreign;  // code of unknown names, or privileges that could not be taken: refused
    QStringList removed;  // privileges taken away
    int remade = 0;       // pieces of code made again from the scripts
    // Pieces under the schema's names that were not what the scripts make (another kind of
    // trigger, another table, another body, another CHECK or default), made again; told of a
    // file that lacks no step, whose pieces a new file holds alike.
    QStringList notAsMade;
    // Whether the file differs afterwards: a piece of code or an expression made again is not
    // what it held (whatever its name), or a privilege was taken away. Such a file is not the
    // one it was, and the cleaned one takes its place.
    bool changed = false;
};

// The sentence of a closing message naming them; empty for none.
QString notAsMadeText(const QStringList& pieces);

// Run on a file opened without its database triggers, as its administrator, before anything
// else: refuses code of unknown names (nothing is changed then); takes away the privileges the
// file brings; makes every trigger, procedure, function and view the schema knows by name again
// from the scripts, as the file's version has it (the older schema's on a file not yet upgraded;
// a step the file lacks leaves its objects to the step), and drops those the scripts drop; then
// makes every CHECK constraint, default, computed column, domain check or default and index
// expression the file holds again from the scripts' text.
// Throws db::DbError where a statement fails.
MadeSafe makeSafeForAdministrator(db::Database& database, const QList<SchemaStep>& steps);
MadeSafe makeSafeForAdministrator(db::Database& database);  // of schemaSteps()

// The Korean word of a kind of object as the judgement gives it ("TRIGGER" -> "트리거", "CHECK"
// -> "검사 제약", "OWNED_TABLE" -> "다른 계정이 소유한 테이블", ...); an unknown kind as it is.
QString kindWord(const QString& kind);

// The Korean refusal naming them and saying what the shop can do; notDone says what was not
// done ("업그레이드하지 않았습니다."); remedy, when given, replaces the upgrade's advice.
QString foreignObjectsRefusal(const QStringList& objects, const QString& notDone,
                              const QString& remedy = {});

}  // namespace upgrade
