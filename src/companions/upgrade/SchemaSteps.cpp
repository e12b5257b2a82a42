#include "companions/upgrade/SchemaSteps.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "common/code/CodeKeys.h"
#include "common/data/Catalog.h"
#include "common/data/DataFile.h"
#include "common/data/MonthSums.h"
#include "common/data/SideBySide.h"
#include "companions/upgrade/Migration.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"
#include "platform/text/Particle.h"

namespace upgrade {

namespace {

// "/* 4 */" and "/* 4: why */" number a statement; "/* 28 to 50: ... */" explains a range and
// numbers nothing.
int statementNumber(const QStringList& comments) {
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)\\s*(?::|$)"));
    int number = 0;
    for (const QString& c : comments)
        if (const auto m = numbered.match(c); m.hasMatch()) number = m.captured(1).toInt();
    return number;
}

// The statement of a step that fills its tables: "EXECUTE PROCEDURE <procedure>".
bool isFill(const QString& sql, const char* procedure) {
    return sql.simplified().compare(QLatin1String("EXECUTE PROCEDURE ") +
                                        QLatin1String(procedure),
                                    Qt::CaseInsensitive) == 0;
}

// A part of the month sums' fill: a table ('C', 'P' or 'B') and a range of its master numbers,
// from `from` and below `below`, either left open.
struct MonthSumsPart {
    const char* table;
    std::optional<qint64> from;
    std::optional<qint64> below;
};

// The table's parts: `count` ranges of even width over the master numbers its rows hold, the
// first and the last open, so that together they take every number.
QList<MonthSumsPart> monthSumsParts(db::Transaction& tr, const char* table, const QString& rows,
                                    const QString& master, int count) {
    QList<MonthSumsPart> parts;
    const db::Row r =
        *db::firstRow(tr, QStringLiteral("select min(%2) as lo, max(%2) as hi from %1 where %2 > 0")
                              .arg(rows, master));
    if (count <= 1 || r.value("lo").isNull()) return {{table, {}, {}}};
    const qint64 lo = r.integer("lo");
    const qint64 span = r.integer("hi") - lo + 1;
    std::optional<qint64> from;
    for (int k = 1; k < count; ++k) {
        const qint64 bound = lo + span * k / count;
        parts.append({table, from, bound});
        from = bound;
    }
    parts.append({table, from, {}});
    return parts;
}

}  // namespace

namespace {

// The parts of the month sums' fill (monthSums) and of the deal totals' fill (dealTotals), each
// part on an attachment and in a transaction of its own: the customers' parts make both tables
// that are kept per customer, the products' and books' parts the month sums alone, and the days'
// part the deal totals alone. Each procedure passes over a part that is not its own.
void fillInParts(db::Database& database, bool monthSums, bool dealTotals) {
    const int attachments = datafile::writingAttachments();
    // The products' and the customers' sums are each many times the books' and the days'; the
    // deal totals alone are the customers' ranges and the days.
    const int ranges = monthSums ? std::max(1, attachments / 2) : attachments;
    QList<MonthSumsPart> parts;
    {
        db::Transaction tr;
        tr.defaultDatabase = &database;
        tr.params = db::Transaction::snapshotReadParams();
        tr.startTransaction();
        if (monthSums)
            parts << monthSumsParts(tr, "P", QStringLiteral("maechul"), QStringLiteral("ch_pr_no"),
                                    ranges);
        parts << monthSumsParts(tr, "C", QStringLiteral("maechul_sum"), QStringLiteral("cs_cu_no"),
                                ranges);
        if (monthSums) parts << MonthSumsPart{"B", {}, {}};
        if (dealTotals) parts << MonthSumsPart{"D", {}, {}};
        tr.commit();
    }
    datafile::writeInParts(database, int(parts.size()), attachments, bulkWriteParams(),
                           [&](db::Transaction& tr, int k) {
                               const MonthSumsPart& p = parts[k];
                               const auto text = [](const std::optional<qint64>& n) {
                                   return n ? QVariant(QString::number(*n)) : QVariant();
                               };
                               db::setContext(tr, "QV_REFILL_TABLE", QString::fromLatin1(p.table));
                               db::setContext(tr, "QV_REFILL_FROM", text(p.from));
                               db::setContext(tr, "QV_REFILL_BELOW", text(p.below));
                               if (monthSums)
                                   db::exec(tr, QStringLiteral("execute procedure refill_month_sums"));
                               if (dealTotals)
                                   db::exec(tr,
                                            QStringLiteral("execute procedure refill_deal_totals"));
                           });
    // The years are added up from the months of every part, once all are in.
    if (dealTotals)
        db::inOwnTransaction(database, bulkWriteParams(),
                             [](db::Transaction& tr) { datafile::refillDealYears(tr, 0); });
}

bool holdsDealTotals(db::Database& database) {
    db::Transaction tr;
    tr.defaultDatabase = &database;
    tr.params = db::Transaction::snapshotReadParams();
    tr.startTransaction();
    const bool holds = datafile::holdsProcedure(tr, "REFILL_DEAL_TOTALS");
    tr.commit();
    return holds;
}

}  // namespace

void fillMonthSumsInParts(db::Database& database, bool dealTotals) {
    fillInParts(database, true, dealTotals && holdsDealTotals(database));
}

void fillDealTotalsInParts(db::Database& database) { fillInParts(database, false, true); }

QList<SchemaStep> schemaSteps() {
    QList<SchemaStep> out;
    for (const QString& path : datafile::schemaScripts()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("스키마 파일 %1 읽을 수 없습니다.")
                                  .arg(text::withParticle(path, text::Particle::Object)));
        SchemaStep step;
        step.name = QFileInfo(path).fileName();
        for (const db::ScriptStatement& s :
             db::splitScriptWithComments(QString::fromUtf8(f.readAll())))
            step.statements.append({statementNumber(s.leadingComments), s.sql});
        out.append(step);
    }
    return out;
}

const SchemaStep* findStep(const QList<SchemaStep>& steps, const QString& name) {
    for (const SchemaStep& s : steps)
        if (s.name == name) return &s;
    return nullptr;
}

QList<SchemaStep> stepsAfterMigration(const QList<SchemaStep>& steps) {
    QList<SchemaStep> out;
    for (const SchemaStep& s : steps) {
        if (s.name == QLatin1String(kNewFileRows)) continue;
        // Names sort as the scripts run: everything from the balances on.
        if (s.name >= QLatin1String(kBalances)) out.append(s);
    }
    return out;
}

namespace {

// A statement that makes an object: its kind (captured 1) and name (captured 2).
const QRegularExpression& creates() {
    static const QRegularExpression r(
        QStringLiteral("^(?:CREATE\\s+OR\\s+ALTER|RECREATE|CREATE)\\s+(?:UNIQUE\\s+)?"
                       "(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?"
                       "(TABLE|VIEW|INDEX|SEQUENCE|GENERATOR|TRIGGER|FUNCTION|PROCEDURE)\\s+"
                       "([A-Za-z][A-Za-z0-9_$]*)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return r;
}

// The indexes a step makes, as the catalog names them.
QStringList indexesMade(const SchemaStep& step) {
    QStringList out;
    for (const SchemaStatement& s : step.statements)
        if (const auto m = creates().match(s.sql);
            m.hasMatch() && m.captured(1).compare(QLatin1String("INDEX"), Qt::CaseInsensitive) == 0)
            out << m.captured(2).toUpper();
    return out;
}

}  // namespace

StepMarker markerOf(const SchemaStep& step) {
    using K = StepMarker::Kind;
    if (step.name == QLatin1String(kCodeKeys)) return {K::CodeKeys, {}, {}, 0};
    static const struct {
        const char* word;
        K kind;
    } kinds[] = {{"TABLE", K::Relation},     {"VIEW", K::Relation},       {"INDEX", K::Index},
                 {"SEQUENCE", K::Generator}, {"GENERATOR", K::Generator}, {"TRIGGER", K::Trigger},
                 {"FUNCTION", K::Function},  {"PROCEDURE", K::Procedure}};
    for (const SchemaStatement& s : step.statements) {
        const auto m = creates().match(s.sql);
        if (!m.hasMatch()) continue;
        for (const auto& k : kinds)
            if (m.captured(1).compare(QLatin1String(k.word), Qt::CaseInsensitive) == 0)
                return {k.kind, m.captured(2).toUpper(), {}, 0};
    }
    // A step that makes nothing and widens a text column is told by the column's length.
    static const QRegularExpression widens(
        QStringLiteral("^ALTER\\s+TABLE\\s+([A-Za-z][A-Za-z0-9_$]*)\\s+ALTER\\s+(?:COLUMN\\s+)?"
                       "([A-Za-z][A-Za-z0-9_$]*)\\s+TYPE\\s+VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const SchemaStatement& s : step.statements)
        if (const auto m = widens.match(s.sql); m.hasMatch())
            return {K::ColumnLength, m.captured(1).toUpper(), m.captured(2).toUpper(),
                    m.captured(3).toInt()};
    // A step that makes nothing and drops an index is told by the index being gone.
    static const QRegularExpression drops(
        QStringLiteral("^DROP\\s+INDEX\\s+([A-Za-z][A-Za-z0-9_$]*)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (const SchemaStatement& s : step.statements)
        if (const auto m = drops.match(s.sql); m.hasMatch())
            return {K::IndexGone, m.captured(1).toUpper(), {}, 0};
    return {};
}

namespace {

bool holdsMark(db::Transaction& tr, const StepMarker& marker) {
    using K = StepMarker::Kind;
    using O = datafile::CatalogObject;
    O kind = O::Relation;
    switch (marker.kind) {
        case K::None:
            return false;
        case K::CodeKeys:
            return std::none_of(
                codekeys::keys().begin(), codekeys::keys().end(),
                [&](const codekeys::Key& k) { return codekeys::keyCanBeMade(tr, k); });
        case K::ColumnLength:
            return db::scalar<int>(
                       tr,
                       QStringLiteral("select f.rdb$character_length from rdb$relation_fields r "
                                      "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
                                      "where r.rdb$relation_name = :t and r.rdb$field_name = :c"),
                       {{QStringLiteral("t"), marker.name}, {QStringLiteral("c"), marker.column}})
                       .value_or(0) >= marker.length;
        case K::IndexGone:
            return !datafile::holds(tr, O::Index, marker.name);
        case K::Relation:
            break;
        case K::Index:
            kind = O::Index;
            break;
        case K::Generator:
            kind = O::Generator;
            break;
        case K::Trigger:
            kind = O::Trigger;
            break;
        case K::Function:
            kind = O::Function;
            break;
        case K::Procedure:
            kind = O::Procedure;
            break;
    }
    return datafile::holds(tr, kind, marker.name);
}

}  // namespace

QList<SchemaStep> lackingSteps(db::Database& database, const QList<SchemaStep>& steps) {
    QList<SchemaStep> out;
    db::Transaction tr;
    tr.defaultDatabase = &database;
    tr.params = db::Transaction::snapshotReadParams();
    tr.startTransaction();
    // An index that a lacking step makes is there once it runs: a later step that drops it is
    // lacking too, though the file does not hold it yet.
    QStringList made;
    for (const SchemaStep& step : steps) {
        const StepMarker marker = markerOf(step);
        if (holdsMark(tr, marker) &&
            !(marker.kind == StepMarker::Kind::IndexGone && made.contains(marker.name)))
            continue;
        out.append(step);
        made << indexesMade(step);
    }
    tr.commit();
    return out;
}

bool mayFailAlone(const SchemaStep& step, int number) {
    return step.name == QLatin1String(kSchema70) && number >= 28 && number <= 50;
}

StepOutcome runStep(db::Database& database, const SchemaStep& step,
                    const std::function<void(int done, int max)>& gauge) {
    StepOutcome outcome;
    if (step.name == QLatin1String(kCodeKeys)) {
        for (const codekeys::Unkeyed& u : codekeys::applyKeys(database))
            outcome.unkeyed << u.table + QStringLiteral(": ") + u.codes.join(QStringLiteral(", "));
        return outcome;
    }
    const int count = int(step.statements.size());
    int done = 0;
    if (gauge) gauge(0, count);
    for (const SchemaStatement& s : step.statements) {
        if (gauge && done > 0) gauge(done, count);
        ++done;
        try {
            if (step.name == QLatin1String(kMonthSums) && isFill(s.sql, "refill_month_sums")) {
                fillMonthSumsInParts(database);
                continue;
            }
            if (step.name == QLatin1String(kDealTotals) && isFill(s.sql, "refill_deal_totals")) {
                fillDealTotalsInParts(database);
                continue;
            }
            db::runStatements(database, {s.sql});
        } catch (const db::DbError& e) {
            if (mayFailAlone(step, s.number)) {
                outcome.failedAlone << s.number;
                outcome.failures << e.message();
                continue;
            }
            const QString where =
                s.number > 0 ? QStringLiteral("%1의 %2번 문장").arg(step.name).arg(s.number)
                             : QStringLiteral("%1의 문장").arg(step.name);
            throw e.withMessage(where + QStringLiteral("을 실행하지 못했습니다.\n") + e.message());
        }
    }
    if (gauge) gauge(count, count);
    return outcome;
}

}  // namespace upgrade
