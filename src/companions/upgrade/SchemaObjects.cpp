#include "companions/upgrade/SchemaObjects.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "companions/upgrade/CodeGrants.h"
#include "companions/upgrade/SchemaGate.h"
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

QHash<QString, Said> lastSaid(const QList<SchemaStep>& steps) {
    QHash<QString, Said> said;
    int order = 0;
    eachCodeStatement(steps, [&](const QString& kind, const QString& name, const QString& sql) {
        said[key(kind, name)] = Said{kind, name, sql, ++order};
    });
    return said;
}

// What the scripts declare beside their code: the data objects by name (a shop's own additions
// are told against these), and the expressions the engine runs as whoever writes: the
// CHECK constraints, the defaults, the computed columns, the domains' checks and defaults and
// the index expressions, each with the text that makes it again.
struct Shape {
    QSet<QString> tables, columns, generators, indexes;  // columns as "TABLE.COLUMN"
    QHash<QString, QString> checks;                      // "TABLE.CONSTRAINT" -> "(...)"
    QHash<QString, QString> foreignKeys;       // "TABLE.CONSTRAINT" -> "FOREIGN KEY (...) ..."
    QHash<QString, QString> defaults;          // "TABLE.COLUMN" -> the value's text
    QHash<QString, QString> computed;          // "TABLE.COLUMN" -> "(...)"
    QHash<QString, QString> domainDefaults;    // domain -> the value's text
    QHash<QString, QString> domainChecks;      // domain -> "(...)"
    QHash<QString, QString> indexExpressions;  // index -> its CREATE INDEX statement
};

// The end of the parenthesis opened at open (the index just past its ')'), quotes skipped; -1
// where it does not close.
qsizetype closing(const QString& s, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = s.indexOf(c, i + 1);
            if (end < 0) return -1;
            i = end;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

// The parts of a list separated by commas outside parentheses and quotes.
QStringList topLevelParts(const QString& s) {
    QStringList parts;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = s.indexOf(c, i + 1);
            if (end < 0) break;
            i = end;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << s.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    parts << s.mid(from).trimmed();
    return parts;
}

const QString kName = QStringLiteral("(\"[^\"]+\"|[A-Za-z0-9_$]+)");

QRegularExpression pattern(const QString& p) {
    return QRegularExpression(p, QRegularExpression::CaseInsensitiveOption);
}

// The parenthesised expression that follows position at of s ("(...)"), or empty.
QString parenthesisAfter(const QString& s, qsizetype at) {
    const qsizetype open = s.indexOf(u'(', at);
    if (open < 0 || !s.mid(at, open - at).trimmed().isEmpty()) return {};
    const qsizetype end = closing(s, open);
    return end < 0 ? QString() : s.mid(open, end - open);
}

// A default's value: what follows DEFAULT up to the next clause.
QString defaultValue(const QString& s, qsizetype at) {
    static const QRegularExpression next = pattern(
        QStringLiteral("\\b(NOT\\s+NULL|CHECK|COLLATE|CONSTRAINT|PRIMARY|UNIQUE|REFERENCES)\\b"));
    const QRegularExpressionMatch m = next.match(s, at);
    return (m.hasMatch() ? s.mid(at, m.capturedStart() - at) : s.mid(at)).trimmed();
}

// One column's definition in table: its name, default, computed expression and check.
void column(Shape& shape, const QString& table, const QString& def) {
    static const QRegularExpression head = pattern(QStringLiteral("^\\s*") + kName);
    static const QRegularExpression dflt = pattern(QStringLiteral("\\bDEFAULT\\s+"));
    static const QRegularExpression computed =
        pattern(QStringLiteral("\\b(?:COMPUTED(?:\\s+BY)?|GENERATED\\s+ALWAYS\\s+AS)\\s*"));
    const QRegularExpressionMatch h = head.match(def);
    if (!h.hasMatch()) return;
    const QString col = table + u'.' + identifier(h.captured(1));
    shape.columns.insert(col);
    if (const auto c = computed.match(def, h.capturedEnd()); c.hasMatch())
        shape.computed[col] = parenthesisAfter(def, c.capturedEnd());
    else if (const auto d = dflt.match(def, h.capturedEnd()); d.hasMatch())
        shape.defaults[col] = defaultValue(def, d.capturedEnd());
}

// A table-level item: a named constraint (a CHECK's text kept), or a column.
void tableItem(Shape& shape, const QString& table, const QString& item) {
    static const QRegularExpression constraint =
        pattern(QStringLiteral("^\\s*CONSTRAINT\\s+") + kName + QStringLiteral("\\s+(\\w+)"));
    static const QRegularExpression unnamed =
        pattern(QStringLiteral("^\\s*(PRIMARY|UNIQUE|FOREIGN|CHECK)\\b"));
    if (const auto c = constraint.match(item); c.hasMatch()) {
        const QString name = identifier(c.captured(1));
        shape.indexes.insert(name);  // a key's index takes its constraint's name
        if (c.captured(2).compare(QLatin1String("CHECK"), Qt::CaseInsensitive) == 0)
            shape.checks[table + u'.' + name] = parenthesisAfter(item, c.capturedEnd());
        else if (c.captured(2).compare(QLatin1String("FOREIGN"), Qt::CaseInsensitive) == 0)
            shape.foreignKeys[table + u'.' + name] = item.mid(c.capturedStart(2)).trimmed();
        return;
    }
    if (unnamed.match(item).hasMatch()) return;
    column(shape, table, item);
}

Shape shapeOf(const QList<SchemaStep>& steps) {
    static const QRegularExpression createTable = pattern(
        QStringLiteral("^\\s*(?:RECREATE|CREATE)\\s+(?:GLOBAL\\s+TEMPORARY\\s+)?TABLE\\s+") +
        kName + QStringLiteral("\\s*\\("));
    static const QRegularExpression alterTable =
        pattern(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+") + kName + QStringLiteral("\\s+"));
    static const QRegularExpression add = pattern(QStringLiteral("^ADD\\s+(?!CONSTRAINT\\b)"));
    static const QRegularExpression addConstraint =
        pattern(QStringLiteral("^ADD\\s+(?=CONSTRAINT\\b)"));
    static const QRegularExpression renamed =
        pattern(QStringLiteral("^ALTER\\s+(?:COLUMN\\s+)?") + kName + QStringLiteral("\\s+TO\\s+") +
                kName + QStringLiteral("\\s*$"));
    static const QRegularExpression setDefault =
        pattern(QStringLiteral("^ALTER\\s+(?:COLUMN\\s+)?") + kName +
                QStringLiteral("\\s+SET\\s+DEFAULT\\s+"));
    static const QRegularExpression dropDefault =
        pattern(QStringLiteral("^ALTER\\s+(?:COLUMN\\s+)?") + kName +
                QStringLiteral("\\s+DROP\\s+DEFAULT\\s*$"));
    static const QRegularExpression dropConstraint =
        pattern(QStringLiteral("^DROP\\s+CONSTRAINT\\s+") + kName + QStringLiteral("\\s*$"));
    static const QRegularExpression generator =
        pattern(QStringLiteral("^\\s*(?:CREATE|RECREATE)\\s+(?:GENERATOR|SEQUENCE)\\s+") + kName);
    static const QRegularExpression index = pattern(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?"
                       "INDEX\\s+") +
        kName + QStringLiteral("\\s+ON\\s+") + kName + QStringLiteral("\\s*"));
    static const QRegularExpression indexComputed =
        pattern(QStringLiteral("^COMPUTED(?:\\s+BY)?\\s*"));
    static const QRegularExpression domain =
        pattern(QStringLiteral("^\\s*CREATE\\s+DOMAIN\\s+") + kName + QStringLiteral("\\s+"));
    static const QRegularExpression dflt = pattern(QStringLiteral("\\bDEFAULT\\s+"));
    static const QRegularExpression check = pattern(QStringLiteral("\\bCHECK\\s*"));
    Shape shape;
    for (const SchemaStep& step : steps) {
        for (const SchemaStatement& st : step.statements) {
            const QString bare = withoutComments(st.sql).trimmed();
            if (const auto m = createTable.match(bare); m.hasMatch()) {
                const QString table = identifier(m.captured(1));
                shape.tables.insert(table);
                const qsizetype end = closing(bare, m.capturedEnd() - 1);
                if (end < 0) continue;
                const qsizetype open = m.capturedEnd();
                for (const QString& item : topLevelParts(bare.mid(open, end - 1 - open)))
                    tableItem(shape, table, item);
            } else if (const auto m = alterTable.match(bare); m.hasMatch()) {
                const QString table = identifier(m.captured(1));
                for (QString item : topLevelParts(bare.mid(m.capturedEnd()))) {
                    if (item.endsWith(u';')) item.chop(1);
                    if (const auto a = add.match(item); a.hasMatch()) {
                        column(shape, table, item.mid(a.capturedEnd()));
                    } else if (const auto c = addConstraint.match(item); c.hasMatch()) {
                        tableItem(shape, table, item.mid(c.capturedEnd()));
                    } else if (const auto r = renamed.match(item); r.hasMatch()) {
                        shape.columns.insert(table + u'.' + identifier(r.captured(2)));
                    } else if (const auto d = setDefault.match(item); d.hasMatch()) {
                        shape.defaults[table + u'.' + identifier(d.captured(1))] =
                            item.mid(d.capturedEnd()).trimmed();
                    } else if (const auto d = dropDefault.match(item); d.hasMatch()) {
                        shape.defaults.remove(table + u'.' + identifier(d.captured(1)));
                    } else if (const auto d = dropConstraint.match(item); d.hasMatch()) {
                        // A key the scripts drop is not the schema's any more, nor the code
                        // the engine made for it. (Its index name stays known: an older file
                        // still holds it until the step that drops it.)
                        shape.checks.remove(table + u'.' + identifier(d.captured(1)));
                        shape.foreignKeys.remove(table + u'.' + identifier(d.captured(1)));
                    }
                }
            } else if (const auto m = generator.match(bare); m.hasMatch()) {
                shape.generators.insert(identifier(m.captured(1)));
            } else if (const auto m = index.match(bare); m.hasMatch()) {
                const QString name = identifier(m.captured(1));
                shape.indexes.insert(name);
                if (indexComputed.match(bare.mid(m.capturedEnd())).hasMatch())
                    shape.indexExpressions[name] = st.sql;
            } else if (const auto m = domain.match(bare); m.hasMatch()) {
                const QString name = identifier(m.captured(1));
                const QString rest = bare.mid(m.capturedEnd());
                if (const auto c = check.match(rest); c.hasMatch())
                    shape.domainChecks[name] = parenthesisAfter(rest, c.capturedEnd());
                if (const auto d = dflt.match(rest); d.hasMatch())
                    shape.domainDefaults[name] = defaultValue(rest, d.capturedEnd());
            }
        }
    }
    return shape;
}

// Trigger t is one the engine makes of a foreign key's action (ON DELETE CASCADE and the like):
// flagged so, on the table of the key the foreign key refers to, and tied to that foreign key,
// which is judged and made again instead.
const QString kKeyActionTrigger = QStringLiteral(
    "t.rdb$system_flag = 4 and exists (select 1 from rdb$check_constraints c join "
    "rdb$relation_constraints r on r.rdb$constraint_name = c.rdb$constraint_name join "
    "rdb$ref_constraints f on f.rdb$constraint_name = r.rdb$constraint_name join "
    "rdb$relation_constraints u on u.rdb$constraint_name = f.rdb$const_name_uq where "
    "c.rdb$trigger_name = t.rdb$trigger_name and r.rdb$constraint_type = 'FOREIGN KEY' and "
    "u.rdb$relation_name = t.rdb$relation_name)");

// Trigger t is the engine's own in the sense that no file brings it: a system trigger on one of
// the engine's own tables (which no statement can make there), or one the engine makes of a
// CHECK constraint or of a foreign key's action, each tied to such a constraint, whose
// constraint is judged and made again instead. A trigger without a table (ON CONNECT, a
// transaction or DDL trigger) is never one, whatever its name or flag.
const QString kEnginesTrigger =
    QStringLiteral(
        "(t.rdb$relation_name is not null and ((t.rdb$system_flag = 1 and exists (select 1 from "
        "rdb$relations s where s.rdb$relation_name = t.rdb$relation_name and s.rdb$system_flag = "
        "1)) or (t.rdb$system_flag = 3 and exists (select 1 from rdb$check_constraints c join "
        "rdb$relation_constraints r on r.rdb$constraint_name = c.rdb$constraint_name where "
        "c.rdb$trigger_name = t.rdb$trigger_name and r.rdb$constraint_type = 'CHECK' and "
        "r.rdb$relation_name = t.rdb$relation_name)) or (%1)))")
        .arg(kKeyActionTrigger);

// A list of names as SQL literals, for "in (...)"; never empty.
QString literals(const QStringList& names) {
    QStringList out;
    for (QString n : names) out << u'\'' + n.replace(u'\'', QStringLiteral("''")) + u'\'';
    if (out.isEmpty()) out << QStringLiteral("''");
    return out.join(QStringLiteral(", "));
}

QStringList sortedKeys(const QHash<QString, QString>& hash) {
    QStringList keys = hash.keys();
    keys.sort();
    return keys;
}

QList<SchemaStep> stepsOfTheFile(db::Database& database, const QList<SchemaStep>& steps);

// The file's code and expressions the engine would run as whoever writes and that are not the
// schema's, as rows of a kind word (TRIGGER, PROCEDURE, FUNCTION, VIEW, PACKAGE, CHECK,
// COMPUTED, DEFAULT, DOMAIN_DEFAULT, DOMAIN_CHECK, INDEX_EXPRESSION) and a name. The engine's
// own are not the file's: its system triggers (named RDB$, on its own tables) and the triggers
// it makes of a CHECK constraint (flagged so, and tied to that constraint of their own table),
// which run what the constraint says; the constraint itself is judged. A name alone proves
// nothing: a NOT NULL column writes its name where a CHECK constraint writes its trigger's.
// Code flagged as the engine's cannot be made again: it is named even under a known name.
// Names of code are those of every script (what a later script drops is dropped); constraints
// and expressions are those of fileSteps, the scripts the file's version has run, so that a key
// the schema has dropped since is not taken for the schema's in a file that still holds it.
QString judgementSql(const QList<SchemaStep>& steps, const QList<SchemaStep>& fileSteps) {
    const Shape shape = shapeOf(fileSteps);
    QHash<QString, QStringList> known;
    eachCodeStatement(steps, [&](const QString& kind, const QString& name, const QString&) {
        if (!known[kind].contains(name)) known[kind] << name;
    });
    const QString engines = QStringLiteral(
        "(%1 starting with 'RDB$' or %1 starting with 'MON$' or %1 starting with 'SEC$')");
    const QString code = QStringLiteral(
        "select '%1', trim(%2) from %3 where %4 and not (%5 and coalesce(rdb$system_flag, 0) <> 0) "
        "and (coalesce(rdb$system_flag, 0) <> 0 or trim(%2) not in (%6))");
    QStringList parts;
    parts << QStringLiteral(
                 "select 'TRIGGER', trim(t.rdb$trigger_name) from rdb$triggers t where not %1 "
                 "and (coalesce(t.rdb$system_flag, 0) <> 0 or trim(t.rdb$trigger_name) not in "
                 "(%2))")
                 .arg(kEnginesTrigger, literals(known.value(QStringLiteral("TRIGGER"))));
    parts << code.arg(QLatin1String("PROCEDURE"), QLatin1String("rdb$procedure_name"),
                      QLatin1String("rdb$procedures"), QLatin1String("rdb$package_name is null"),
                      engines.arg(QLatin1String("rdb$procedure_name")),
                      literals(known.value(QStringLiteral("PROCEDURE"))));
    parts << code.arg(QLatin1String("FUNCTION"), QLatin1String("rdb$function_name"),
                      QLatin1String("rdb$functions"), QLatin1String("rdb$package_name is null"),
                      engines.arg(QLatin1String("rdb$function_name")),
                      literals(known.value(QStringLiteral("FUNCTION"))));
    parts << code.arg(QLatin1String("VIEW"), QLatin1String("rdb$relation_name"),
                      QLatin1String("rdb$relations"), QLatin1String("rdb$view_blr is not null"),
                      engines.arg(QLatin1String("rdb$relation_name")),
                      literals(known.value(QStringLiteral("VIEW"))));
    parts << code.arg(QLatin1String("PACKAGE"), QLatin1String("rdb$package_name"),
                      QLatin1String("rdb$packages"), QLatin1String("1 = 1"),
                      engines.arg(QLatin1String("rdb$package_name")), literals({}));
    parts << QStringLiteral(
                 "select 'CHECK', trim(rdb$relation_name) || '.' || trim(rdb$constraint_name) "
                 "from rdb$relation_constraints where rdb$constraint_type = 'CHECK' and "
                 "trim(rdb$relation_name) || '.' || trim(rdb$constraint_name) not in (%1)")
                 .arg(literals(sortedKeys(shape.checks)));
    // A foreign key runs code only where it acts on a change of the key (its triggers).
    parts << QStringLiteral(
                 "select 'FOREIGN_KEY', trim(r.rdb$relation_name) || '.' || "
                 "trim(r.rdb$constraint_name) from rdb$relation_constraints r where "
                 "r.rdb$constraint_type = 'FOREIGN KEY' and exists (select 1 from "
                 "rdb$check_constraints c where c.rdb$constraint_name = r.rdb$constraint_name) and "
                 "trim(r.rdb$relation_name) || '.' || trim(r.rdb$constraint_name) not in (%1)")
                 .arg(literals(sortedKeys(shape.foreignKeys)));
    const QString columns = QStringLiteral(
        "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name where "
        "coalesce(r.rdb$system_flag, 0) = 0 and ");
    const QString columnName =
        QStringLiteral("trim(rf.rdb$relation_name) || '.' || trim(rf.rdb$field_name)");
    parts << QStringLiteral(
                 "select 'COMPUTED', %1 %2 f.rdb$computed_blr is not null and "
                 "r.rdb$view_blr is null and %1 not in (%3)")
                 .arg(columnName, columns, literals(sortedKeys(shape.computed)));
    // A column's own default, or its own domain's (the one the engine made for it).
    parts << QStringLiteral(
                 "select 'DEFAULT', %1 %2 (rf.rdb$default_value is not null or "
                 "(f.rdb$default_value is not null and f.rdb$field_name starting with "
                 "'RDB$')) and %1 not in (%3)")
                 .arg(columnName, columns, literals(sortedKeys(shape.defaults)));
    const QString domains = QStringLiteral(
        "from rdb$fields where coalesce(rdb$system_flag, 0) = 0 and not rdb$field_name starting "
        "with 'RDB$' and ");
    parts << QStringLiteral(
                 "select 'DOMAIN_DEFAULT', trim(rdb$field_name) %1 rdb$default_value "
                 "is not null and trim(rdb$field_name) not in (%2)")
                 .arg(domains, literals(sortedKeys(shape.domainDefaults)));
    parts << QStringLiteral(
                 "select 'DOMAIN_CHECK', trim(rdb$field_name) from rdb$fields where "
                 "coalesce(rdb$system_flag, 0) = 0 and rdb$validation_blr is not null "
                 "and trim(rdb$field_name) not in (%1)")
                 .arg(literals(sortedKeys(shape.domainChecks)));
    parts << QStringLiteral(
                 "select 'INDEX_EXPRESSION', trim(rdb$index_name) from rdb$indices "
                 "where coalesce(rdb$system_flag, 0) = 0 and rdb$expression_blr is not "
                 "null and trim(rdb$index_name) not in (%1)")
                 .arg(literals(sortedKeys(shape.indexExpressions)));
    // The owner of an object may change, drop and grant it whatever is granted, and the engine's
    // backup and restore as the administrator keeps each object's owner: only the administrator
    // signed in may own one. (The file's own owner is made the administrator afterwards.)
    parts << QStringLiteral(
        "select 'OWNED_' || w.k, trim(w.n) || ' (' || trim(w.o) || ')' from (select 'TABLE', "
        "rdb$relation_name, rdb$owner_name from rdb$relations where coalesce(rdb$system_flag, 0) "
        "= 0 and rdb$view_blr is null union all select 'VIEW', rdb$relation_name, rdb$owner_name "
        "from rdb$relations where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is not null "
        "union all select 'PROCEDURE', rdb$procedure_name, rdb$owner_name from rdb$procedures "
        "where coalesce(rdb$system_flag, 0) = 0 and rdb$package_name is null union all select "
        "'FUNCTION', rdb$function_name, rdb$owner_name from rdb$functions where "
        "coalesce(rdb$system_flag, 0) = 0 and rdb$package_name is null union all select "
        "'PACKAGE', rdb$package_name, rdb$owner_name from rdb$packages where "
        "coalesce(rdb$system_flag, 0) = 0 union all select 'GENERATOR', rdb$generator_name, "
        "rdb$owner_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0 union all "
        "select 'EXCEPTION', rdb$exception_name, rdb$owner_name from rdb$exceptions where "
        "coalesce(rdb$system_flag, 0) = 0 union all select 'DOMAIN', rdb$field_name, "
        "rdb$owner_name from rdb$fields where coalesce(rdb$system_flag, 0) = 0 and not "
        "rdb$field_name starting with 'RDB$') as w (k, n, o) where trim(w.o) <> current_user");
    return parts.join(QStringLiteral(" union all "));
}

struct Piece {
    QString kind;
    QString name;
    bool flagged = false;  // as the engine's own, which no statement may change or drop
};

// Kind and name of each piece of the file's code that the judgement passed, to be made again:
// every trigger but the engine's own (its system triggers and those of a CHECK constraint, made
// again with the constraint), every procedure, function, view and package.
QString codeSql() {
    const QString engines = QStringLiteral(
        "(%1 starting with 'RDB$' or %1 starting with 'MON$' or %1 starting with 'SEC$')");
    return QStringLiteral(
               "select 'TRIGGER', trim(t.rdb$trigger_name), coalesce(t.rdb$system_flag, 0) from "
               "rdb$triggers t where not %1 "
               "union all select 'PROCEDURE', trim(rdb$procedure_name), coalesce(rdb$system_flag, "
               "0) from rdb$procedures "
               "where rdb$package_name is null and not (%2 and coalesce(rdb$system_flag, 0) <> 0) "
               "union all select 'FUNCTION', trim(rdb$function_name), coalesce(rdb$system_flag, 0) "
               "from rdb$functions where "
               "rdb$package_name is null and not (%3 and coalesce(rdb$system_flag, 0) <> 0) "
               "union all select 'VIEW', trim(rdb$relation_name), coalesce(rdb$system_flag, 0) "
               "from rdb$relations where "
               "rdb$view_blr is not null and not (%4 and coalesce(rdb$system_flag, 0) <> 0) "
               "union all select 'PACKAGE', trim(rdb$package_name), coalesce(rdb$system_flag, 0) "
               "from rdb$packages where not "
               "(%5 and coalesce(rdb$system_flag, 0) <> 0)")
        .arg(kEnginesTrigger, engines.arg(QLatin1String("rdb$procedure_name")),
             engines.arg(QLatin1String("rdb$function_name")),
             engines.arg(QLatin1String("rdb$relation_name")),
             engines.arg(QLatin1String("rdb$package_name")));
}

QList<Piece> fileCode(db::Database& database) {
    QList<Piece> pieces;
    db::inOwnTransaction(database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
        for (const db::Row& r : db::rows(tr, codeSql()))
            pieces.append({r.field(0).asString().trimmed(), r.field(1).asString(),
                           r.field(2).asInteger() != 0});
    });
    return pieces;
}

}  // namespace

QString kindWord(const QString& kind) {
    static const QHash<QString, QString> words{
        {QStringLiteral("TRIGGER"), QStringLiteral("트리거")},
        {QStringLiteral("PROCEDURE"), QStringLiteral("프로시저")},
        {QStringLiteral("FUNCTION"), QStringLiteral("함수")},
        {QStringLiteral("VIEW"), QStringLiteral("뷰")},
        {QStringLiteral("PACKAGE"), QStringLiteral("패키지")},
        {QStringLiteral("CHECK"), QStringLiteral("검사 제약")},
        {QStringLiteral("FOREIGN_KEY"), QStringLiteral("참조 제약")},
        {QStringLiteral("COMPUTED"), QStringLiteral("계산 열")},
        {QStringLiteral("DEFAULT"), QStringLiteral("열 기본값")},
        {QStringLiteral("DOMAIN_DEFAULT"), QStringLiteral("도메인 기본값")},
        {QStringLiteral("DOMAIN_CHECK"), QStringLiteral("도메인 검사")},
        {QStringLiteral("INDEX_EXPRESSION"), QStringLiteral("식 색인")},
        {QStringLiteral("TABLE"), QStringLiteral("테이블")},
        {QStringLiteral("COLUMN"), QStringLiteral("열")},
        {QStringLiteral("GENERATOR"), QStringLiteral("발생기")},
        {QStringLiteral("INDEX"), QStringLiteral("색인")},
        {QStringLiteral("OWNED_TABLE"), QStringLiteral("다른 계정이 소유한 테이블")},
        {QStringLiteral("OWNED_VIEW"), QStringLiteral("다른 계정이 소유한 뷰")},
        {QStringLiteral("OWNED_PROCEDURE"), QStringLiteral("다른 계정이 소유한 프로시저")},
        {QStringLiteral("OWNED_FUNCTION"), QStringLiteral("다른 계정이 소유한 함수")},
        {QStringLiteral("OWNED_PACKAGE"), QStringLiteral("다른 계정이 소유한 패키지")},
        {QStringLiteral("OWNED_GENERATOR"), QStringLiteral("다른 계정이 소유한 발생기")},
        {QStringLiteral("OWNED_EXCEPTION"), QStringLiteral("다른 계정이 소유한 예외")},
        {QStringLiteral("OWNED_DOMAIN"), QStringLiteral("다른 계정이 소유한 도메인")},
    };
    return words.value(kind, kind);
}

namespace {

// The privileges on the file's structure (CREATE, ALTER ANY, DROP ANY of any kind of object, ALTER
// and DROP DATABASE) held by anyone but the administrator signed in: a user, a role (which any
// account it is granted to uses), PUBLIC, a piece of code (which runs with them). Their holder
// could make a database trigger or change the schema's code under every clerk, and the
// administrator's next attachment would run it. Rows of the privilege's words, its holder, and the
// statement that takes it away.
constexpr char kStructurePrivileges[] =
    "select distinct iif(rdb$object_type = 20, decode(rdb$privilege, 'L', 'ALTER', 'O', 'DROP', "
    "'CREATE') || ' DATABASE', decode(rdb$privilege, 'C', 'CREATE', 'L', 'ALTER ANY', 'DROP ANY') "
    "|| ' ' || decode(rdb$object_type, 21, 'TABLE', 22, 'VIEW', 23, 'PROCEDURE', 24, 'FUNCTION', "
    "25, 'PACKAGE', 26, 'SEQUENCE', 27, 'DOMAIN', 28, 'EXCEPTION', 29, 'ROLE', 30, 'CHARACTER "
    "SET', 31, 'COLLATION', 32, 'FILTER', 'OBJECT')) as words, decode(rdb$user_type, 13, 'ROLE "
    "', 2, 'TRIGGER ', 5, 'PROCEDURE ', 15, 'FUNCTION ', 18, 'PACKAGE ', 1, 'VIEW ', '') || "
    "trim(rdb$user) as holder, 'revoke ' || iif(rdb$object_type = 20, "
    "decode(rdb$privilege, 'L', 'ALTER', 'O', 'DROP', 'CREATE') || ' DATABASE', "
    "decode(rdb$privilege, 'C', 'CREATE', 'L', 'ALTER ANY', 'DROP ANY') || ' ' || "
    "decode(rdb$object_type, 21, 'TABLE', 22, 'VIEW', 23, 'PROCEDURE', 24, 'FUNCTION', 25, "
    "'PACKAGE', 26, 'SEQUENCE', 27, 'DOMAIN', 28, 'EXCEPTION', 29, 'ROLE', 30, 'CHARACTER SET', "
    "31, 'COLLATION', 32, 'FILTER', 'OBJECT')) || ' from ' || iif(rdb$user = 'PUBLIC' and "
    "rdb$user_type = 8, 'PUBLIC', decode(rdb$user_type, 13, 'role', 2, 'trigger', 5, "
    "'procedure', 15, 'function', 18, 'package', 1, 'view', 'user') || ' \"' || "
    "replace(trim(rdb$user), '\"', '\"\"') || '\"') || coalesce(' granted by \"' || "
    "replace(trim(rdb$grantor), '\"', '\"\"') || '\"', '') from rdb$user_privileges where "
    "rdb$privilege in ('C', 'L', 'O') and rdb$object_type between 20 and 32 and not "
    "(rdb$user_type = 8 and rdb$user = current_user)";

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
            "starting with 'MON$' or rdb$relation_name starting with 'SEC$')) and not "
            "(rdb$privilege in ('C', 'L', 'O') and rdb$object_type between 20 and 32))");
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
        for (const QString& rights :
             {QString::fromLatin1(kStructurePrivileges), foreignRightsSql()})
            for (const db::Row& r : db::rows(tr, rights))
                out.append(
                    {QStringLiteral("권한 %1 → %2")
                         .arg(r.field(0).asString().trimmed(), r.field(1).asString().trimmed()),
                     r.field(2).asString()});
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

// Makes every expression the judgement passed again from the scripts' text: the CHECK
// constraints (and with them the triggers the engine makes of them), the defaults, the computed
// columns, the domains' defaults and checks, the index expressions. The code they may call is
// made before. Returns how many were made.
int remakeExpressions(db::Database& database, const Shape& shape) {
    QList<QStringList> work;
    db::inOwnTransaction(database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
        for (const db::Row& r : db::rows(
                 tr, QStringLiteral("select trim(rdb$relation_name), trim(rdb$constraint_name) "
                                    "from rdb$relation_constraints where rdb$constraint_type = "
                                    "'CHECK'"))) {
            const QString table = r.field(0).asString();
            const QString name = r.field(1).asString();
            const QString text = shape.checks.value(table + u'.' + name);
            if (text.isEmpty()) continue;
            work << QStringList{QStringLiteral("alter table %1 drop constraint %2")
                                    .arg(quoted(table), quoted(name)),
                                QStringLiteral("alter table %1 add constraint %2 check %3")
                                    .arg(quoted(table), quoted(name), text)};
        }
        for (const db::Row& r : db::rows(
                 tr, QStringLiteral("select trim(r.rdb$relation_name), "
                                    "trim(r.rdb$constraint_name) from rdb$relation_constraints r "
                                    "where r.rdb$constraint_type = 'FOREIGN KEY' and exists "
                                    "(select 1 from rdb$check_constraints c where "
                                    "c.rdb$constraint_name = r.rdb$constraint_name)"))) {
            const QString table = r.field(0).asString();
            const QString name = r.field(1).asString();
            const QString text = shape.foreignKeys.value(table + u'.' + name);
            if (text.isEmpty()) continue;
            work << QStringList{QStringLiteral("alter table %1 drop constraint %2")
                                    .arg(quoted(table), quoted(name)),
                                QStringLiteral("alter table %1 add constraint %2 %3")
                                    .arg(quoted(table), quoted(name), text)};
        }
        for (const db::Row& r : db::rows(
                 tr, QStringLiteral(
                         "select trim(rf.rdb$relation_name), trim(rf.rdb$field_name), "
                         "iif(f.rdb$computed_blr is not null, 1, 0) from rdb$relation_fields rf "
                         "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source where "
                         "f.rdb$computed_blr is not null or rf.rdb$default_value is not null or "
                         "(f.rdb$default_value is not null and f.rdb$field_name starting with "
                         "'RDB$')"))) {
            const QString table = r.field(0).asString();
            const QString col = r.field(1).asString();
            const QString k = table + u'.' + col;
            if (r.field(2).asInteger() != 0 && shape.computed.contains(k))
                work << QStringList{QStringLiteral("alter table %1 alter %2 computed by %3")
                                        .arg(quoted(table), quoted(col), shape.computed.value(k))};
            else if (r.field(2).asInteger() == 0 && shape.defaults.contains(k))
                work << QStringList{QStringLiteral("alter table %1 alter %2 set default %3")
                                        .arg(quoted(table), quoted(col), shape.defaults.value(k))};
        }
        for (const db::Row& r : db::rows(
                 tr, QStringLiteral("select trim(rdb$field_name), iif(rdb$default_value is null, "
                                    "0, 1), iif(rdb$validation_blr is null, 0, 1) from rdb$fields "
                                    "where coalesce(rdb$system_flag, 0) = 0 and (rdb$default_value "
                                    "is not null or rdb$validation_blr is not null)"))) {
            const QString d = r.field(0).asString();
            if (r.field(1).asInteger() != 0 && shape.domainDefaults.contains(d))
                work << QStringList{QStringLiteral("alter domain %1 set default %2")
                                        .arg(quoted(d), shape.domainDefaults.value(d))};
            if (r.field(2).asInteger() != 0 && shape.domainChecks.contains(d))
                work << QStringList{
                    QStringLiteral("alter domain %1 drop constraint").arg(quoted(d)),
                    QStringLiteral("alter domain %1 add check %2")
                        .arg(quoted(d), shape.domainChecks.value(d))};
        }
        for (const db::Row& r :
             db::rows(tr, QStringLiteral("select trim(rdb$index_name) from rdb$indices where "
                                         "rdb$expression_blr is not null"))) {
            const QString index = r.field(0).asString();
            if (shape.indexExpressions.contains(index))
                work << QStringList{QStringLiteral("drop index %1").arg(quoted(index)),
                                    shape.indexExpressions.value(index)};
        }
    });
    for (const QStringList& statements : work)
        for (const QString& sql : statements) database.executeImmediate(sql);
    return int(work.size());
}

}  // namespace

QStringList foreignObjects(db::Database& database, const QList<SchemaStep>& steps) {
    QStringList foreign;
    const QString sql = judgementSql(steps, stepsOfTheFile(database, steps));
    db::inOwnTransaction(database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
        for (const db::Row& r : db::rows(tr, sql)) {
            const QString named =
                kindWord(r.field(0).asString().trimmed()) + u' ' + r.field(1).asString().trimmed();
            if (!foreign.contains(named)) foreign << named;
        }
    });
    foreign.sort();
    return foreign;
}

QString foreignCodeSql() {
    return judgementSql(schemaSteps(), schemaSteps());
}

QString structurePrivilegesSql() {
    return QString::fromLatin1(kStructurePrivileges);
}

QStringList unknownDataObjects(db::Database& database, const QList<SchemaStep>& steps) {
    const Shape shape = shapeOf(steps);
    QStringList unknown;
    db::inOwnTransaction(database, db::Transaction::snapshotReadParams(), [&](db::Transaction& tr) {
        for (const db::Row& r :
             db::rows(tr, QStringLiteral("select trim(rdb$relation_name) from rdb$relations where "
                                         "coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is "
                                         "null order by 1"))) {
            const QString table = r.field(0).asString();
            if (!shape.tables.contains(table))
                unknown << kindWord(QStringLiteral("TABLE")) + u' ' + table;
        }
        for (const db::Row& r : db::rows(
                 tr, QStringLiteral("select trim(rf.rdb$relation_name), trim(rf.rdb$field_name) "
                                    "from rdb$relation_fields rf join rdb$relations r on "
                                    "r.rdb$relation_name = rf.rdb$relation_name where "
                                    "coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is "
                                    "null order by 1, 2"))) {
            const QString table = r.field(0).asString();
            const QString col = table + u'.' + r.field(1).asString();
            // A table of its own is named once, not column by column.
            if (shape.tables.contains(table) && !shape.columns.contains(col))
                unknown << kindWord(QStringLiteral("COLUMN")) + u' ' + col;
        }
        for (const db::Row& r : db::rows(
                 tr, QStringLiteral("select trim(rdb$generator_name) from rdb$generators where "
                                    "coalesce(rdb$system_flag, 0) = 0 and not rdb$generator_name "
                                    "starting with 'RDB$' order by 1"))) {
            if (!shape.generators.contains(r.field(0).asString()))
                unknown << kindWord(QStringLiteral("GENERATOR")) + u' ' + r.field(0).asString();
        }
        // A key's index the engine named (RDB$PRIMARYn, RDB$FOREIGNn) goes with its constraint.
        for (const db::Row& r : db::rows(
                 tr, QStringLiteral("select trim(i.rdb$index_name), trim(i.rdb$relation_name) "
                                    "from rdb$indices i join rdb$relations r on "
                                    "r.rdb$relation_name = i.rdb$relation_name where "
                                    "coalesce(i.rdb$system_flag, 0) = 0 and "
                                    "coalesce(r.rdb$system_flag, 0) = 0 and not (i.rdb$index_name "
                                    "starting with 'RDB$' and exists (select 1 from "
                                    "rdb$relation_constraints c where c.rdb$index_name = "
                                    "i.rdb$index_name)) order by 1"))) {
            const QString index = r.field(0).asString();
            if (shape.tables.contains(r.field(1).asString()) && !shape.indexes.contains(index))
                unknown << kindWord(QStringLiteral("INDEX")) + u' ' + index;
        }
    });
    return unknown;
}

QStringList unknownDataObjects(db::Database& database) {
    return unknownDataObjects(database, schemaSteps());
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
    // The naming only tells: everything of the schema's names is made again below anyway, so a
    // new file that cannot be read to compare with stops nothing.
    try {
        if (isUpgraded(database) && lackingSteps(database, stepsAfterMigration(steps)).isEmpty())
            out.notAsMade = piecesNotAsMade(database);
    } catch (const std::exception&) {
        out.notAsMade.clear();
    }

    // What the file holds now, to tell whether what follows changed anything of it.
    const QHash<QByteArray, QByteArray> before = pieceFingerprints(database);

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
    out.remade += remakeExpressions(database, shapeOf(stepsOfTheFile(database, steps)));
    out.changed = !out.removed.isEmpty() || pieceFingerprints(database) != before;
    return out;
}

MadeSafe makeSafeForAdministrator(db::Database& database) {
    return makeSafeForAdministrator(database, schemaSteps());
}

QString notAsMadeText(const QStringList& pieces) {
    if (pieces.isEmpty()) return {};
    return QStringLiteral(
               "데이터 파일의 다음 코드는 이름은 프로그램의 것이지만 프로그램이 만드는 것과 "
               "달라(트리거의 종류나 테이블, 순서, 내용, 검사 제약이나 기본값의 식) 프로그램의 "
               "것으로 다시 만들었습니다: %1")
        .arg(pieces.join(QStringLiteral(", ")));
}

QString foreignObjectsRefusal(const QStringList& objects, const QString& notDone,
                              const QString& remedy) {
    return QStringLiteral(
               "데이터 파일에 프로그램의 스키마에 없는 객체나 관리자 권한이 있어 %1\n%2\n\n"
               "업그레이드와 복원은 데이터 파일을 관리자 권한으로 고치므로, 프로그램이 만들지 "
               "않은 코드(트리거, 프로시저, 함수, 뷰, 검사 제약, 계산 열, 기본값, 식 색인)는 "
               "관리자 권한으로 실행될 수 있어 받아들이지 않습니다.%4 %3")
        .arg(notDone, objects.join(QStringLiteral(", ")),
             remedy.isEmpty()
                 ? QStringLiteral(
                       "컨설턴트나 다른 프로그램이 더한 보고서용 뷰나 프로시저, 테이블, 열, "
                       "색인, 발생기라면 만든 사람에게 그 정의를 받아 두고, 테이블이나 열의 "
                       "자료가 필요하면 따로 내보낸 뒤, 관리자가 위 객체를 데이터 파일에서 지우고 "
                       "다시 시도하십시오. 누가 더했는지 모르는 객체라면 지우지 말고 프로그램을 "
                       "공급한 곳에 문의하십시오.")
                 : remedy,
             objects.filter(QStringLiteral("다른 계정이 소유한")).isEmpty()
                 ? QString()
                 : QStringLiteral(
                       " 관리자가 아닌 계정이 소유한 객체는 그 계정이 언제든 구조를 바꾸거나 "
                       "지울 수 있고, 관리자가 백업하고 복원해도 소유자는 그대로이므로 받아들이지 "
                       "않습니다. 그 객체를 관리자가 만든 것으로 바꾸어야 하니 프로그램을 공급한 "
                       "곳에 문의하십시오."));
}

}  // namespace upgrade
