#include "companions/upgrade/SchemaObjects.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "companions/upgrade/SchemaSteps.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace upgrade {

namespace {

// Comments blanked out (same length), so that a keyword is found where the engine would find it.
QString withoutComments(const QString& sql) {
    QString out = sql;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] == u'\'') {
            const qsizetype end = out.indexOf(u'\'', i + 1);
            if (end < 0) break;
            i = end;
        } else if (out.mid(i, 2) == QLatin1String("/*")) {
            qsizetype end = out.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? out.size() : end + 2;
            for (qsizetype k = i; k < end; ++k) out[k] = u' ';
            i = end - 1;
        } else if (out.mid(i, 2) == QLatin1String("--")) {
            qsizetype end = out.indexOf(u'\n', i);
            if (end < 0) end = out.size();
            for (qsizetype k = i; k < end; ++k) out[k] = u' ';
            i = end - 1;
        }
    }
    return out;
}

// Text as compared: every run of blanks one space, and a leading AS left out (the catalog keeps
// a trigger's text from its AS, a routine's and a view's from after it).
QString comparable(const QString& source) {
    QString s = source.simplified();
    static const QRegularExpression leadingAs(QStringLiteral("^AS\\b\\s*"),
                                              QRegularExpression::CaseInsensitiveOption);
    s.remove(leadingAs);
    return s;
}

QString identifier(const QString& word) {
    if (word.startsWith(u'"')) return word.mid(1, word.size() - 2);
    return word.toUpper();
}

QString key(const QString& kind, const QString& name, const QString& table = QString()) {
    return kind + u' ' + name + u' ' + table;
}

// Every definition of the scripts: key -> the texts it was given, in any step.
QHash<QString, QSet<QString>> ownDefinitions(const QList<SchemaStep>& steps) {
    static const QRegularExpression head(
        QStringLiteral("^\\s*(?:CREATE\\s+OR\\s+ALTER|RECREATE|CREATE|ALTER)\\s+"
                       "(TRIGGER|PROCEDURE|FUNCTION|VIEW)\\s+(\"[^\"]+\"|[A-Za-z0-9_$]+)"
                       "(?:\\s+FOR\\s+(\"[^\"]+\"|[A-Za-z0-9_$]+))?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression as(QStringLiteral("\\bAS\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QSet<QString>> own;
    for (const SchemaStep& step : steps) {
        for (const SchemaStatement& st : step.statements) {
            const QString bare = withoutComments(st.sql);
            const QRegularExpressionMatch m = head.match(bare);
            if (!m.hasMatch()) continue;
            // "ALTER TRIGGER x INACTIVE" and the like change no text.
            const QRegularExpressionMatch body = as.match(bare, m.capturedEnd());
            if (!body.hasMatch()) continue;
            const QString kind = m.captured(1).toUpper();
            const QString table =
                kind == QLatin1String("TRIGGER") ? identifier(m.captured(3)) : QString();
            own[key(kind, identifier(m.captured(2)), table)].insert(
                comparable(st.sql.mid(body.capturedEnd())));
        }
    }
    return own;
}

// A text column of the catalog read as a string, NULL where it is longer than kSourceChars.
constexpr int kSourceChars = 8000;
QString source(const QString& column) {
    return QStringLiteral("iif(char_length(%1) > %2, null, cast(%1 as varchar(%2)))")
        .arg(column)
        .arg(kSourceChars);
}

// Kind, name, table (triggers), text of each piece of the file's code. A CHECK constraint's own
// triggers are the engine's (what they run is the constraint's expression, whose functions are
// checked here too). A text too long to read whole is read as none: not the schema's (none of
// its texts comes near).
QString catalogSql() {
    const auto src = [](const char* column) { return source(QLatin1String(column)); };
    return QStringLiteral(
               "select 'TRIGGER', trim(t.rdb$trigger_name), trim(coalesce(t.rdb$relation_name, "
               "'')), %1 from rdb$triggers t where coalesce(t.rdb$system_flag, 0) = 0 and not "
               "exists (select 1 from rdb$check_constraints c where c.rdb$trigger_name = "
               "t.rdb$trigger_name) "
               "union all select 'PROCEDURE', trim(rdb$procedure_name), '', %2 from "
               "rdb$procedures where coalesce(rdb$system_flag, 0) = 0 and rdb$package_name is null "
               "union all select 'FUNCTION', trim(rdb$function_name), '', %3 from rdb$functions "
               "where coalesce(rdb$system_flag, 0) = 0 and rdb$package_name is null "
               "union all select 'VIEW', trim(rdb$relation_name), '', %4 from rdb$relations "
               "where rdb$view_blr is not null and coalesce(rdb$system_flag, 0) = 0 "
               "union all select 'PACKAGE', trim(rdb$package_name), '', %5 from rdb$packages "
               "where coalesce(rdb$system_flag, 0) = 0")
        .arg(src("t.rdb$trigger_source"), src("rdb$procedure_source"), src("rdb$function_source"),
             src("rdb$view_source"), src("rdb$package_header_source"));
}

QString kindWord(const QString& kind) {
    if (kind == QLatin1String("TRIGGER")) return QStringLiteral("트리거");
    if (kind == QLatin1String("PROCEDURE")) return QStringLiteral("프로시저");
    if (kind == QLatin1String("FUNCTION")) return QStringLiteral("함수");
    if (kind == QLatin1String("VIEW")) return QStringLiteral("뷰");
    return QStringLiteral("패키지");
}

}  // namespace

QStringList foreignObjects(db::Database& database, const QList<SchemaStep>& steps) {
    const QHash<QString, QSet<QString>> own = ownDefinitions(steps);
    QStringList foreign;
    db::inOwnTransaction(database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
        for (const db::Row& r : db::rows(tr, catalogSql())) {
            const QString kind = r.field(0).asString().trimmed();
            const QString name = r.field(1).asString();
            const QString table = r.field(2).asString();
            const auto it = own.constFind(key(kind, name, table));
            // Code kept without its text cannot be told from another's: not the schema's.
            const bool mine = it != own.constEnd() && !r.field(3).isNull() &&
                              it->contains(comparable(r.field(3).asString()));
            if (!mine) foreign << kindWord(kind) + u' ' + name;
        }
    });
    foreign.sort();
    return foreign;
}

QStringList foreignObjects(db::Database& database) {
    return foreignObjects(database, schemaSteps());
}

QString foreignObjectsRefusal(const QStringList& objects, const QString& notDone) {
    return QStringLiteral(
               "데이터 파일에 프로그램이 만들지 않았거나 내용이 바뀐 트리거, 프로시저, 함수 또는 "
               "뷰가 있습니다. 관리자 권한으로 실행되면 안 되므로 %1\n%2\n\n"
               "이 파일을 만든 사람에게 확인하십시오.")
        .arg(notDone, objects.join(QStringLiteral(", ")));
}

}  // namespace upgrade
