#include "companions/upgrade/SchemaObjects.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "companions/upgrade/SchemaSteps.h"
#include "companions/upgrade/UpgradeTarget.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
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

QString identifier(const QString& word) {
    if (word.startsWith(u'"')) return word.mid(1, word.size() - 2);
    return word.toUpper();
}

QString quoted(const QString& name) {
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString key(const QString& kind, const QString& name) {
    return kind + u' ' + name;
}

// What the scripts say of one piece of code, as the last statement naming it left it.
struct Said {
    QString kind;
    QString name;
    QString sql;    // the definition; empty where the scripts drop it
    int order = 0;  // of that statement among all the scripts'
};

// Each statement that makes, alters or drops code, in the scripts' order, as (kind, name, sql);
// sql is empty for a drop.
template <class F>
void eachCodeStatement(const QList<SchemaStep>& steps, F&& seen) {
    static const QRegularExpression made(
        QStringLiteral("^\\s*(?:CREATE\\s+OR\\s+ALTER|RECREATE|CREATE|ALTER)\\s+"
                       "(TRIGGER|PROCEDURE|FUNCTION|VIEW)\\s+(\"[^\"]+\"|[A-Za-z0-9_$]+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dropped(
        QStringLiteral(
            "^\\s*DROP\\s+(TRIGGER|PROCEDURE|FUNCTION|VIEW)\\s+(\"[^\"]+\"|[A-Za-z0-9_$]+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression as(QStringLiteral("\\bAS\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (const SchemaStep& step : steps) {
        for (const SchemaStatement& st : step.statements) {
            const QString bare = withoutComments(st.sql);
            if (const QRegularExpressionMatch m = made.match(bare); m.hasMatch()) {
                // "ALTER TRIGGER x INACTIVE" and the like define nothing.
                if (!as.match(bare, m.capturedEnd()).hasMatch()) continue;
                seen(m.captured(1).toUpper(), identifier(m.captured(2)), st.sql);
            } else if (const QRegularExpressionMatch d = dropped.match(bare); d.hasMatch()) {
                seen(d.captured(1).toUpper(), identifier(d.captured(2)), QString());
            }
        }
    }
}

QSet<QString> knownNames(const QList<SchemaStep>& steps) {
    QSet<QString> known;
    eachCodeStatement(steps, [&](const QString& kind, const QString& name, const QString&) {
        known.insert(key(kind, name));
    });
    return known;
}

QHash<QString, Said> lastSaid(const QList<SchemaStep>& steps) {
    QHash<QString, Said> said;
    int order = 0;
    eachCodeStatement(steps, [&](const QString& kind, const QString& name, const QString& sql) {
        said[key(kind, name)] = Said{kind, name, sql, ++order};
    });
    return said;
}

// Kind and name of each piece of the file's code, whatever its system flag says. The engine's
// own are not the file's: its system triggers (named RDB$, on its own tables) and the triggers
// it makes of a constraint (named CHECK_, tied to the constraint), which run what the
// constraint says.
QString catalogSql() {
    const QString engines = QStringLiteral(
        "(%1 starting with 'RDB$' or %1 starting with 'MON$' or %1 starting with 'SEC$')");
    return QStringLiteral(
               "select 'TRIGGER', trim(t.rdb$trigger_name), coalesce(t.rdb$system_flag, 0) from "
               "rdb$triggers t where not (%1 and "
               "%2 and coalesce(t.rdb$system_flag, 0) <> 0) and not (t.rdb$trigger_name "
               "starting with 'CHECK_' and exists (select 1 from rdb$check_constraints c where "
               "c.rdb$trigger_name = t.rdb$trigger_name)) "
               "union all select 'PROCEDURE', trim(rdb$procedure_name), coalesce(rdb$system_flag, "
               "0) from rdb$procedures "
               "where rdb$package_name is null and not (%3 and coalesce(rdb$system_flag, 0) <> 0) "
               "union all select 'FUNCTION', trim(rdb$function_name), coalesce(rdb$system_flag, 0) "
               "from rdb$functions where "
               "rdb$package_name is null and not (%4 and coalesce(rdb$system_flag, 0) <> 0) "
               "union all select 'VIEW', trim(rdb$relation_name), coalesce(rdb$system_flag, 0) "
               "from rdb$relations where "
               "rdb$view_blr is not null and not (%5 and coalesce(rdb$system_flag, 0) <> 0) "
               "union all select 'PACKAGE', trim(rdb$package_name), coalesce(rdb$system_flag, 0) "
               "from rdb$packages where not "
               "(%6 and coalesce(rdb$system_flag, 0) <> 0)")
        .arg(engines.arg(QLatin1String("t.rdb$trigger_name")),
             engines.arg(QLatin1String("t.rdb$relation_name")),
             engines.arg(QLatin1String("rdb$procedure_name")),
             engines.arg(QLatin1String("rdb$function_name")),
             engines.arg(QLatin1String("rdb$relation_name")),
             engines.arg(QLatin1String("rdb$package_name")));
}

struct Piece {
    QString kind;
    QString name;
    bool flagged = false;  // as the engine's own, which no statement may change or drop
};

QList<Piece> fileCode(db::Database& database) {
    QList<Piece> pieces;
    db::inOwnTransaction(database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
        for (const db::Row& r : db::rows(tr, catalogSql()))
            pieces.append({r.field(0).asString().trimmed(), r.field(1).asString(),
                           r.field(2).asInteger() != 0});
    });
    return pieces;
}

QString kindWord(const QString& kind) {
    if (kind == QLatin1String("TRIGGER")) return QStringLiteral("트리거");
    if (kind == QLatin1String("PROCEDURE")) return QStringLiteral("프로시저");
    if (kind == QLatin1String("FUNCTION")) return QStringLiteral("함수");
    if (kind == QLatin1String("VIEW")) return QStringLiteral("뷰");
    return QStringLiteral("패키지");
}

// The privileges a file brings, each with the statement that takes it away (empty where there
// is none to try). The engine's own grants to PUBLIC are the reading of its own tables.
struct Brought {
    QString named;
    QString revoke;
};

QList<Brought> brought(db::Database& database) {
    QList<Brought> out;
    db::inOwnTransaction(database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
        for (const db::Row& r :
             db::rows(tr, QStringLiteral("select trim(rdb$map_name) from rdb$auth_mapping")))
            out.append({QStringLiteral("매핑 %1").arg(r.field(0).asString()),
                        QStringLiteral("drop mapping %1").arg(quoted(r.field(0).asString()))});
        const QString sql = QStringLiteral(
            "select distinct trim(rdb$user), rdb$user_type, trim(rdb$relation_name), "
            "rdb$object_type, trim(rdb$privilege), trim(coalesce(rdb$grantor, '')) from "
            "rdb$user_privileges where (rdb$privilege = 'M' and rdb$relation_name = 'RDB$ADMIN') "
            "or (rdb$user = 'PUBLIC' and not (rdb$privilege = 'S' and rdb$object_type = 0 and "
            "rdb$grantor is null and (rdb$relation_name starting with 'RDB$' or rdb$relation_name "
            "starting with 'MON$' or rdb$relation_name starting with 'SEC$')))");
        for (const db::Row& r : db::rows(tr, sql)) {
            const QString user = r.field(0).asString();
            const int userType = r.field(1).asInteger();
            const QString object = r.field(2).asString();
            const int objectType = r.field(3).asInteger();
            const QString privilege = r.field(4).asString();
            const QString grantor = r.field(5).asString();
            const QString grantee = user == QLatin1String("PUBLIC") ? user
                                    : userType == 13 ? QStringLiteral("role ") + quoted(user)
                                                     : QStringLiteral("user ") + quoted(user);
            const QString by =
                grantor.isEmpty() ? QString() : QStringLiteral(" granted by ") + quoted(grantor);
            QString revoke;
            if (privilege == QLatin1String("M")) {
                revoke = QStringLiteral("revoke %1 from %2").arg(quoted(object), grantee);
            } else {
                static const QHash<QString, QString> words{
                    {QStringLiteral("S"), QStringLiteral("select")},
                    {QStringLiteral("I"), QStringLiteral("insert")},
                    {QStringLiteral("U"), QStringLiteral("update")},
                    {QStringLiteral("D"), QStringLiteral("delete")},
                    {QStringLiteral("R"), QStringLiteral("references")},
                    {QStringLiteral("X"), QStringLiteral("execute")},
                    {QStringLiteral("G"), QStringLiteral("usage")}};
                static const QHash<int, QString> objects{{0, QString()},
                                                         {5, QStringLiteral("procedure ")},
                                                         {7, QStringLiteral("exception ")},
                                                         {14, QStringLiteral("sequence ")},
                                                         {15, QStringLiteral("function ")},
                                                         {18, QStringLiteral("package ")}};
                if (words.contains(privilege) && objects.contains(objectType))
                    revoke = QStringLiteral("revoke %1 on %2%3 from %4%5")
                                 .arg(words.value(privilege), objects.value(objectType),
                                      quoted(object), grantee, by);
            }
            out.append({QStringLiteral("권한 %1 → %2").arg(object, user), revoke});
        }
    });
    return out;
}

QStringList namesOf(const QList<Brought>& list) {
    QStringList names;
    for (const Brought& b : list)
        if (!names.contains(b.named)) names << b.named;
    return names;
}

// The steps whose code a file of its version holds: the older schema's alone on a file not yet
// upgraded, every step but those it lacks on one upgraded.
QList<SchemaStep> stepsOfTheFile(db::Database& database, const QList<SchemaStep>& steps) {
    if (!isUpgraded(database)) {
        const SchemaStep* older = findStep(steps, QLatin1String(kOlderSchema));
        return older ? QList<SchemaStep>{*older} : QList<SchemaStep>{};
    }
    QSet<QString> lacking;
    for (const SchemaStep& s : lackingSteps(database, stepsAfterMigration(steps)))
        lacking << s.name;
    QList<SchemaStep> out;
    for (const SchemaStep& s : steps)
        if (!lacking.contains(s.name)) out << s;
    return out;
}

// A definition as a statement that replaces whatever the file holds of that name.
QString replacing(const QString& sql) {
    static const QRegularExpression head(
        QStringLiteral("^(\\s*)(?:RECREATE|CREATE)(\\s+)(?!OR\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QString s = withoutComments(sql);
    const QRegularExpressionMatch m = head.match(s);
    if (!m.hasMatch()) return sql;
    return sql.left(m.capturedStart()) + QStringLiteral("CREATE OR ALTER ") +
           sql.mid(m.capturedEnd());
}

}  // namespace

QStringList foreignObjects(db::Database& database, const QList<SchemaStep>& steps) {
    const QSet<QString> known = knownNames(steps);
    QStringList foreign;
    // Code flagged as the engine's cannot be made again: refused even under a known name.
    for (const Piece& p : fileCode(database))
        if (p.flagged || !known.contains(key(p.kind, p.name)))
            foreign << kindWord(p.kind) + u' ' + p.name;
    foreign.sort();
    return foreign;
}

QStringList foreignObjects(db::Database& database) {
    return foreignObjects(database, schemaSteps());
}

QStringList broughtPrivileges(db::Database& database) {
    return namesOf(brought(database));
}

MadeSafe makeSafeForAdministrator(db::Database& database, const QList<SchemaStep>& steps) {
    MadeSafe out;
    out.foreign = foreignObjects(database, steps);
    if (!out.foreign.isEmpty()) return out;

    // Privileges first: nothing below needs them, and a statement that cannot take one away
    // leaves it to be named.
    const QList<Brought> privileges = brought(database);
    for (const Brought& b : privileges) {
        if (b.revoke.isEmpty()) continue;
        try {
            database.executeImmediate(b.revoke);
        } catch (const db::DbError&) {
            // Named below when it is still there.
        }
    }
    const QStringList left = broughtPrivileges(database);
    for (const QString& n : namesOf(privileges))
        if (!left.contains(n)) out.removed << n;
    if (!left.isEmpty()) {
        out.foreign = left;
        return out;
    }

    // The code: the file's triggers of known names go first (nothing depends on a trigger),
    // then what the scripts drop, then every definition again in the scripts' order, so that
    // what a definition uses is made before it.
    const QHash<QString, Said> said = lastSaid(stepsOfTheFile(database, steps));
    QList<Said> remake;
    QList<Piece> drop;
    for (const Piece& p : fileCode(database)) {
        const auto it = said.constFind(key(p.kind, p.name));
        if (p.kind == QLatin1String("TRIGGER"))
            database.executeImmediate(QStringLiteral("drop trigger %1").arg(quoted(p.name)));
        if (it != said.constEnd() && !it->sql.isEmpty())
            remake << *it;
        else if (p.kind != QLatin1String("TRIGGER"))
            drop << p;
    }
    static const char* const dropOrder[] = {"VIEW", "PROCEDURE", "FUNCTION"};
    for (const char* kind : dropOrder)
        for (const Piece& p : drop)
            if (p.kind == QLatin1String(kind))
                database.executeImmediate(
                    QStringLiteral("drop %1 %2").arg(p.kind.toLower(), quoted(p.name)));
    std::sort(remake.begin(), remake.end(), [](const Said& a, const Said& b) {
        const bool at = a.kind == QLatin1String("TRIGGER");
        const bool bt = b.kind == QLatin1String("TRIGGER");
        return at != bt ? bt : a.order < b.order;
    });
    for (const Said& s : remake) {
        database.executeImmediate(s.kind == QLatin1String("TRIGGER") ? s.sql : replacing(s.sql));
        ++out.remade;
    }
    return out;
}

MadeSafe makeSafeForAdministrator(db::Database& database) {
    return makeSafeForAdministrator(database, schemaSteps());
}

QString foreignObjectsRefusal(const QStringList& objects, const QString& notDone) {
    return QStringLiteral(
               "데이터 파일에 프로그램의 스키마에 없는 트리거, 프로시저, 함수, 뷰 또는 관리자 "
               "권한이 있습니다. 관리자 권한으로 실행되면 안 되므로 %1\n%2\n\n"
               "이 파일을 만든 사람에게 확인하십시오.")
        .arg(notDone, objects.join(QStringLiteral(", ")));
}

}  // namespace upgrade
