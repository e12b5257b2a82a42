#include "companions/upgrade/CodeGrants.h"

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

QString grantTextWithoutComments(QString sql) {
    static const QRegularExpression comments(QStringLiteral("/\\*.*?\\*/|--[^\\n]*"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return sql.replace(comments, QStringLiteral(" "));
}

// Whether the file holds code of that kind and name (as the catalog keeps it).
bool holdsCode(db::Transaction& tr, const QString& kind, const QString& name) {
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

}  // namespace

int grantToCode(db::Database& database, const QList<SchemaStep>& steps) {
    static const QRegularExpression grant(
        QStringLiteral("^\\s*GRANT\\s.+\\sTO\\s+(TRIGGER|PROCEDURE|FUNCTION|PACKAGE)\\s+"
                       "(\"[^\"]+\"|[A-Za-z0-9_$]+)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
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
                if (holdsCode(tr, m.captured(1).toUpper(), name)) toRun << sql;
            }
    });
    for (const QString& sql : toRun) database.executeImmediate(sql);
    return int(toRun.size());
}

}  // namespace upgrade
