#include "common/balance/BalanceRules.h"

#include <QDate>
#include <algorithm>

#include "common/program/ProgramState.h"
#include "platform/db/Rows.h"

namespace balance {

namespace {

struct Movement {
    const char* table;
    const char* master;
    const char* amount;
    const char* date;
    const char* kind;  // nullptr: every row moves the value by +1
};

struct Master {
    const char* table;
    const char* key;
    const char* present;
};

Master masterOf(Value v) {
    switch (v) {
        case Value::Customer:
            return {"customer", "cu_no", "cu_nowwon"};
        case Value::Stock:
            return {"product", "pr_no", "pr_nowsu"};
        case Value::Book:
            break;
    }
    return {"books", "bo_no", "bo_prbalance"};
}

QList<Movement> movementsOf(Value v) {
    switch (v) {
        case Value::Customer:
            return {{"maechul_sum", "cs_cu_no", "cs_salesum", "cs_date", "cs_gbcode_first"}};
        case Value::Stock:
            return {{"maechul", "ch_pr_no", "ch_salesu", "ch_date", "ch_gbcode_first"},
                    {"product_edit", "pe_pr_no", "pe_su", "pe_date", nullptr}};
        case Value::Book:
            break;
    }
    return {{"sugum", "su_bo_no", "su_won", "su_date", "su_gbcode_first"}};
}

// Beyond this many masters one grouped sum over all of them, filtered here, is cheaper than a
// statement with a parameter per master.
constexpr int kMaxBoundMasters = 200;

bool bindMasters(const QList<qint64>& masters) {
    return !masters.isEmpty() && masters.size() <= kMaxBoundMasters;
}

QString masterFilter(const QString& column, const QList<qint64>& masters, db::Params& params) {
    if (!bindMasters(masters)) return {};
    QStringList names;
    for (int i = 0; i < masters.size(); ++i) {
        const QString n = QStringLiteral("m%1").arg(i);
        names << QLatin1Char(':') + n;
        params.append({n, masters[i]});
    }
    return QStringLiteral(" and %1 in (%2)").arg(column, names.join(QLatin1Char(',')));
}

// The signed sums of the rows whose date compares to `date` by `op`.
Values moved(db::Transaction& tr, Value value, const char* op, const QString& date,
             const QList<qint64>& masters) {
    Values out;
    for (const Movement& m : movementsOf(value)) {
        db::Params params{{QStringLiteral("d"), date}};
        const QString master = QString::fromLatin1(m.master);
        const QString signedAmount =
            m.kind ? QStringLiteral("%1 * coalesce(%2, 0)")
                         .arg(signSql(value, QString::fromLatin1(m.kind)),
                              QString::fromLatin1(m.amount))
                   : QStringLiteral("coalesce(%1, 0)").arg(QString::fromLatin1(m.amount));
        const QString sql =
            QStringLiteral("select %1 as id, sum(%2) as moved from %3 where %4 %5 :d%6 group by %1")
                .arg(master, signedAmount, QString::fromLatin1(m.table),
                     QString::fromLatin1(m.date), QString::fromLatin1(op),
                     masterFilter(master, masters, params));
        for (const db::Row& row : db::rows(tr, sql, params)) {
            if (row.isNull("id")) continue;
            out[row.integer("id")] += row.number("moved");
        }
    }
    if (!masters.isEmpty() && !bindMasters(masters)) {
        Values kept;
        for (qint64 k : masters)
            if (out.contains(k)) kept.insert(k, out.value(k));
        return kept;
    }
    return out;
}

Values present(db::Transaction& tr, Value value, const QList<qint64>& masters) {
    const Master m = masterOf(value);
    db::Params params;
    const QString key = QString::fromLatin1(m.key);
    const QString sql = QStringLiteral("select %1 as id, %2 as v from %3 where 1 = 1%4")
                            .arg(key, QString::fromLatin1(m.present), QString::fromLatin1(m.table),
                                 masterFilter(key, masters, params));
    Values out;
    for (const db::Row& row : db::rows(tr, sql, params))
        out.insert(row.integer("id"), row.number("v"));
    if (!masters.isEmpty() && !bindMasters(masters)) {
        Values kept;
        for (qint64 k : masters)
            if (out.contains(k)) kept.insert(k, out.value(k));
        return kept;
    }
    return out;
}

Values presentLess(db::Transaction& tr, Value value, const char* op, const QString& date,
                   const QList<qint64>& masters) {
    Values out = present(tr, value, masters);
    const Values later = moved(tr, value, op, date, masters);
    for (auto it = later.begin(); it != later.end(); ++it) {
        auto found = out.find(it.key());
        if (found != out.end()) *found -= it.value();
    }
    return out;
}

}  // namespace

int sign(Value value, QChar kind) {
    const char k = kind.toLatin1();
    switch (value) {
        case Value::Customer:
            if (k == 'A' || k == 'D' || k == 'F' || k == 'H') return 1;
            if (k == 'B' || k == 'C' || k == 'E' || k == 'G') return -1;
            return 0;
        case Value::Stock:
            if (k == 'B' || k == 'C') return 1;
            if (k == 'A' || k == 'D') return -1;
            return 0;
        case Value::Book:
            if (k == 'E' || k == 'I' || k == 'K') return 1;
            if (k == 'F' || k == 'J' || k == 'L') return -1;
            return 0;
    }
    return 0;
}

QString signSql(Value value, const QString& kindColumn) {
    QStringList plus, minus;
    for (char k = 'A'; k <= 'Z'; ++k) {
        const int s = sign(value, QChar::fromLatin1(k));
        if (s > 0) plus << QStringLiteral("'%1'").arg(QChar::fromLatin1(k));
        if (s < 0) minus << QStringLiteral("'%1'").arg(QChar::fromLatin1(k));
    }
    return QStringLiteral("(case when %1 in (%2) then 1 when %1 in (%3) then -1 else 0 end)")
        .arg(kindColumn, plus.join(QLatin1Char(',')), minus.join(QLatin1Char(',')));
}

Values valuesAt(db::Transaction& tr, Value value, const QString& date,
                const QList<qint64>& masters) {
    return presentLess(tr, value, ">", date, masters);
}

double valueAt(db::Transaction& tr, Value value, qint64 master, const QString& date) {
    return valuesAt(tr, value, date, {master}).value(master, 0.0);
}

Values valuesBefore(db::Transaction& tr, Value value, const QString& start,
                    const QList<qint64>& masters) {
    return presentLess(tr, value, ">=", start, masters);
}

double valueBefore(db::Transaction& tr, Value value, qint64 master, const QString& start) {
    return valuesBefore(tr, value, start, {master}).value(master, 0.0);
}

Values movedAfter(db::Transaction& tr, Value value, const QString& date,
                  const QList<qint64>& masters) {
    return moved(tr, value, ">", date, masters);
}

double customerBalanceBeforeHeader(db::Transaction& tr, qint64 customer, qint64 header) {
    const std::optional<db::Row> master =
        db::firstRow(tr, QStringLiteral("select cu_won, cu_nowwon from customer where cu_no = :cu"),
                     {{QStringLiteral("cu"), customer}});
    if (!master) return 0;
    const double present = master->number("cu_nowwon");
    if (header == 0) return present;
    const std::optional<db::Row> anchor = db::firstRow(
        tr, QStringLiteral("select cs_date from maechul_sum where cs_no = :no and cs_cu_no = :cu"),
        {{QStringLiteral("no"), header}, {QStringLiteral("cu"), customer}});
    if (!anchor) return present;
    const QString date = anchor->text("cs_date");
    // The database keeps cu_nowwon = cu_won + every movement, so the balance before the header is
    // also the opening balance plus the movements before it. The shorter side is summed: the
    // customer's headers from his first date to the header's, or from the header's to today's.
    const std::optional<db::Row> first =
        db::firstRow(tr,
                     QStringLiteral("select first 1 cs_date from maechul_sum where cs_cu_no = :cu "
                                    "order by cs_cu_no, cs_date"),
                     {{QStringLiteral("cu"), customer}});
    const QDate from = QDate::fromString(first ? first->text("cs_date") : date, Qt::ISODate);
    const QDate at = QDate::fromString(date, Qt::ISODate);
    const QDate today = std::max(workingDate(), at);
    const bool fromOpening = from.isValid() && at.isValid() && from.daysTo(at) < at.daysTo(today);
    // The customer's index (cs_cu_no, cs_date, cs_no) gives the range of dates; the headers of the
    // header's own date fall to either side by their numbers, tested on each row. The plan is
    // named: left to itself the optimizer joined the (cs_date, cs_no) index to it, which for an
    // old header spans nearly the whole table.
    const QString range = fromOpening
                              ? QStringLiteral("cs_date <= :d and (cs_date < :d or cs_no < :no)")
                              : QStringLiteral("cs_date >= :d and (cs_date > :d or cs_no >= :no)");
    const QString sql =
        QStringLiteral(
            "select sum(%1 * coalesce(cs_salesum, 0)) as moved from "
            "maechul_sum where cs_cu_no = :cu and %2 "
            "plan (maechul_sum index (maechul_sum_cu_date))")
            .arg(signSql(Value::Customer, QStringLiteral("cs_gbcode_first")), range);
    const std::optional<db::Row> moved = db::firstRow(tr, sql,
                                                      {{QStringLiteral("cu"), customer},
                                                       {QStringLiteral("d"), date},
                                                       {QStringLiteral("no"), header}});
    const double sum = moved ? moved->number("moved") : 0;
    return fromOpening ? master->number("cu_won") + sum : present - sum;
}

}  // namespace balance
