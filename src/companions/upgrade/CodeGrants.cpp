/*
 * Reads the GRANT statements of the schema scripts for two uses: running again those whose holder
 * is code in the file, and building a query that lists rights nobody should hold, each with its
 * REVOKE. Both ways strip comments from a statement, match it by regular expression and bring
 * names to the catalog's form, since they are compared with catalog rows. The first works on the
 * steps it is handed and changes the database; the second reads all of schemaSteps() and only
 * returns SQL text, which the caller has to run.
 */
#include "companions/upgrade/CodeGrants.h"

#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "companions/upgrade/SchemaSteps.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace upgrade {

namespace {

// A comment becomes a space, not nothing, so that the words on either side of it stay apart for
// the \s+ of the patterns.
QString grantTextWithoutComments(QString sql) {
    // The lazy .*? ends a block comment at its first close, so the SQL between two comments
    // survives. The dot has to match line ends for comments of several lines, while [^\n]* still
    // stops a -- comment at the end of its line.
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/|--[^\\n]*"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return sql.replace(comments, QStringLiteral(" "));
}

// Whether the file holds code of that kind and name (as the catalog keeps it).
bool holdsCode(db::Transaction& tr, const QString& kind, const QString& name) {
    // A routine inside a package has a package name in the catalog and is not counted: only a
    // standalone procedure or function of that name can hold the grant.
    static const struct {
        const char* kind;
        const char* sql;
    } catalogs[] = {
        {"TRIGGER", "select count(*) from rdb$triggers where rdb$trigger_name = :n"},
        {"PROCEDURE",
         "select count(*) from rdb$procedures where rdb$procedure_name = :n and "
         "rdb$package_name is null"},
        {"FUNCTION",
         "select count(*) from rdb$functions where rdb$function_name = :n and "
         "rdb$package_name is null"},
        {"PACKAGE", "select count(*) from rdb$packages where rdb$package_name = :n"},
    };
    for (const auto& c : catalogs)
        if (kind == QLatin1String(c.kind))
            return db::scalar<int>(tr, QString::fromUtf8(c.sql), {{QStringLiteral("n"), name}})
                       .value_or(0) > 0;
    return false;
}

// The rights the scripts give code, each as "HOLDER|P|OBJECT" (P the catalog's letter), as the
// catalog keeps them.
QStringList codeRightsOfTheScripts() {
    // The kind word before the object is optional, as tables are usually named without one. The
    // kind word before the holder is required, so a grant to an account does not match and never
    // counts as a right of code.
    static const QRegularExpression grant(
        QStringLiteral("^\\s*GRANT\\s+(.+?)\\s+ON\\s+(?:(?:PROCEDURE|FUNCTION|SEQUENCE|GENERATOR|"
                       "PACKAGE|EXCEPTION|TABLE)\\s+)?(\"[^\"]+\"|[A-Za-z0-9_$]+)\\s+TO\\s+"
                       "(?:TRIGGER|PROCEDURE|FUNCTION|PACKAGE)\\s+(\"[^\"]+\"|[A-Za-z0-9_$]+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // These letters must stay the ones foreignRightsSql compares with rdb$privilege. ALL stands
    // for five table rights and so yields five entries.
    static const QHash<QString, QString> letters{
        {QStringLiteral("SELECT"), QStringLiteral("S")},
        {QStringLiteral("INSERT"), QStringLiteral("I")},
        {QStringLiteral("UPDATE"), QStringLiteral("U")},
        {QStringLiteral("DELETE"), QStringLiteral("D")},
        {QStringLiteral("REFERENCES"), QStringLiteral("R")},
        {QStringLiteral("EXECUTE"), QStringLiteral("X")},
        {QStringLiteral("USAGE"), QStringLiteral("G")},
        {QStringLiteral("ALL"), QStringLiteral("SIUDR")}};
    // An unquoted name is stored in upper case and a quoted one as written: my_trigger becomes
    // MY_TRIGGER, "My" becomes My.
    const auto name = [](const QString& word) {
        return word.startsWith(u'"') ? word.mid(1, word.size() - 2) : word.toUpper();
    };
    QStringList out;
    for (const SchemaStep& step : schemaSteps())
        for (const SchemaStatement& st : step.statements) {
            const QRegularExpressionMatch m =
                grant.match(grantTextWithoutComments(st.sql).trimmed());
            if (!m.hasMatch()) continue;
            for (const QString& p : m.captured(1).split(u',')) {
                // Only the first word counts, so ALL PRIVILEGES reads as ALL. A column list is cut
                // at its comma too: UPDATE (A, B) gives "UPDATE (A", read as UPDATE, and "B)",
                // which has no letters and adds nothing.
                const QString word = p.trimmed().toUpper().section(u' ', 0, 0);
                // GRANT SELECT, UPDATE ON T1 TO TRIGGER G1 ends as G1|S|T1 and G1|U|T1.
                for (const QChar letter : letters.value(word))
                    out << name(m.captured(3)) + u'|' + letter + u'|' + name(m.captured(2));
            }
        }
    return out;
}

}  // namespace

int grantToCode(db::Database& database, const QList<SchemaStep>& steps) {
    // The holder must end the statement, but for a semicolon, so its kind and name are read from
    // the last TO.
    static const QRegularExpression grant(
        QStringLiteral("^\\s*GRANT\\s.+\\sTO\\s+(TRIGGER|PROCEDURE|FUNCTION|PACKAGE)\\s+"
                       "(\"[^\"]+\"|[A-Za-z0-9_$]+)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Statements are collected while the catalog is read and run only after that transaction has
    // ended, in the order of the steps.
    QStringList toRun;
    db::inOwnTransaction(database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
        for (const SchemaStep& step : steps)
            for (const SchemaStatement& st : step.statements) {
                const QString sql = grantTextWithoutComments(st.sql).trimmed();
                const QRegularExpressionMatch m = grant.match(sql);
                if (!m.hasMatch()) continue;
                const QString word = m.captured(2);
                const QString name =
                    word.startsWith(u'"') ? word.mid(1, word.size() - 2) : word.toUpper();
                // holdsCode compares the kind exactly, hence the upper case; a script may write it
                // in either.
                if (holdsCode(tr, m.captured(1).toUpper(), name)) toRun << sql;
            }
    });
    for (const QString& sql : toRun) database.executeImmediate(sql);
    return int(toRun.size());
}

// The first case that fits a row decides. A role's right is listed before the PUBLIC test, so
// PUBLIC is passed over only for what is neither a role's nor code's. A right the scripts give
// code still goes on to the later tests, and is listed if another account granted it. SELECT on
// CUSTOMER given to CLERK by OTHER yields: revoke SELECT on "CUSTOMER" from user "CLERK" granted
// by "OTHER". The coalesce calls matter because joining text with a null grantor would make the
// whole column null.
QString foreignRightsSql() {
    // The code's rights the scripts give, as text in the statement (names of the scripts: no
    // quote in them).
    QStringList given;
    // Each entry must have the same shape as the text the query joins from holder, letter and
    // object, or a right the scripts give would be listed for revoking.
    for (const QString& r : codeRightsOfTheScripts())
        given << u'\'' + QString(r).replace(u'\'', QStringLiteral("''")) + u'\'';
    // SQL accepts no empty list after "not in", so one entry is put in when the scripts give code
    // no rights.
    if (given.isEmpty()) given << QStringLiteral("''");
    // what: ROLE (a role granted to an account), ALL (the right itself), OPTION (its grant
    // option alone). Every name is quoted with its own double quotes doubled.
    return QStringLiteral(
               "select distinct case what when 'ROLE' then 'ROLE ' || obj when 'OPTION' then pw || "
               "' ' || obj || ' WITH GRANT OPTION' else pw || ' ' || obj || coalesce(' GRANTED BY "
               "' "
               "|| nullif(grantor, current_user), '') end, iif(user_type = 13, 'ROLE ', '') || "
               "holder, "
               "'revoke ' || case what when 'ROLE' then '\"' || replace(obj, '\"', '\"\"') || '\"' "
               "else iif(what = 'OPTION', 'grant option for ', '') || pw || ' on ' || kind || '\"' "
               "|| "
               "replace(obj, '\"', '\"\"') || '\"' end || ' from ' || decode(user_type, 13, 'role "
               "', 2, "
               "'trigger ', 5, 'procedure ', 15, 'function ', 18, 'package ', 1, 'view ', 'user ') "
               "|| "
               "'\"' || replace(holder, '\"', '\"\"') || '\"' || coalesce(' granted by \"' || "
               "replace(grantor, '\"', '\"\"') || '\"', '') from (select case when rdb$privilege = "
               "'M' then iif(rdb$relation_name <> 'RDB$ADMIN' and rdb$user <> 'PUBLIC', 'ROLE', "
               "null) "
               "when rdb$privilege not in ('S', 'I', 'U', 'D', 'R', 'X', 'G') then null when "
               "rdb$user_type = 13 then 'ALL' when rdb$user_type in (2, 5, 15, 18) and "
               "trim(rdb$user) "
               "|| '|' || trim(rdb$privilege) || '|' || trim(rdb$relation_name) not in (%1) then "
               "'ALL' "
               "when rdb$user = 'PUBLIC' then null when rdb$grantor is "
               "distinct from current_user then 'ALL' when rdb$user_type = 8 and "
               "(rdb$relation_name = "
               "'WRITER_KEY' or rdb$relation_name starting with 'RDB$' or rdb$relation_name "
               "starting "
               "with 'MON$' or rdb$relation_name starting with 'SEC$') then 'ALL' when "
               "rdb$grant_option "
               "= 1 then 'OPTION' end as what, trim(rdb$relation_name) as obj, trim(rdb$user) as "
               "holder, rdb$user_type as user_type, trim(rdb$grantor) as grantor, "
               "decode(rdb$privilege, 'S', 'SELECT', 'I', 'INSERT', 'U', 'UPDATE', 'D', 'DELETE', "
               "'R', "
               "'REFERENCES', 'X', 'EXECUTE', 'G', 'USAGE', '') as pw, decode(rdb$object_type, 5, "
               "'procedure ', 7, 'exception ', 14, 'sequence ', 15, 'function ', 18, 'package ', "
               "'') "
               "as kind from rdb$user_privileges where not (rdb$user = current_user and "
               "rdb$user_type = 8) and not (rdb$user_type = 8 and rdb$user = (select mon$owner "
               "from mon$database)) and rdb$object_type in (0, 5, 7, 13, 14, 15, 18)) where what "
               "is not null")
        .arg(given.join(QStringLiteral(", ")));
}

}  // namespace upgrade
