#include "common/balance/BalanceRules.h"

#include <QDate>
#include <algorithm>
#include <optional>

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
    const char* opening;
};

Master masterOf(Value v) {
    switch (v) {
        case Value::Customer:
            return {"customer", "cu_no", "cu_nowwon", "cu_won"};
        case Value::Stock:
            return {"product", "pr_no", "pr_nowsu", "pr_su"};
        case Value::Book:
            break;
    }
    return {"books", "bo_no", "bo_prbalance", "bo_bgbalance"};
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

// The monthly sums the database keeps of the movements (db/19-month-sums.sql): unsigned per kind,
// quantities in thousandths. Month 0 holds the rows without a date.
struct MonthSums {
    const char* table;
    const char* master;
    const char* month;
    const char* kind;
    const char* amount;
    bool thousandths;
};

MonthSums monthSumsOf(Value v) {
    switch (v) {
        case Value::Customer:
            return {"customer_month", "cm_cu_no", "cm_month", "cm_kind", "cm_won", false};
        case Value::Stock:
            return {"product_month", "pm_pr_no", "pm_month", "pm_kind", "pm_qty", true};
        case Value::Book:
            break;
    }
    return {"book_month", "bm_bo_no", "bm_month", "bm_kind", "bm_won", false};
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

// Only the asked masters, where a grouped sum over all of them was filtered here.
Values keptOnly(Values out, const QList<qint64>& masters) {
    if (masters.isEmpty() || bindMasters(masters)) return out;
    Values kept;
    for (qint64 k : masters)
        if (out.contains(k)) kept.insert(k, out.value(k));
    return kept;
}

// The signed sums of the rows whose date meets `condition` over the bound dates.
Values moved(db::Transaction& tr, Value value, const QString& condition, const db::Params& dates,
             const QList<qint64>& masters) {
    Values out;
    for (const Movement& m : movementsOf(value)) {
        db::Params params = dates;
        const QString master = QString::fromLatin1(m.master);
        const QString signedAmount =
            m.kind ? QStringLiteral("%1 * coalesce(%2, 0)")
                         .arg(signSql(value, QString::fromLatin1(m.kind)),
                              QString::fromLatin1(m.amount))
                   : QStringLiteral("coalesce(%1, 0)").arg(QString::fromLatin1(m.amount));
        QString where = condition;
        where.replace(QLatin1String("$date"), QString::fromLatin1(m.date));
        const QString sql =
            QStringLiteral("select %1 as id, sum(%2) as moved from %3 where %4%5 group by %1")
                .arg(master, signedAmount, QString::fromLatin1(m.table), where,
                     masterFilter(master, masters, params));
        for (const db::Row& row : db::rows(tr, sql, params)) {
            if (row.isNull("id")) continue;
            out[row.integer("id")] += row.number("moved");
        }
    }
    return keptOnly(out, masters);
}

// The signed sums of whole months that compare to `month` by `op`.
Values movedInMonths(db::Transaction& tr, Value value, const char* op, int month,
                     const QList<qint64>& masters) {
    const MonthSums m = monthSumsOf(value);
    db::Params params{{QStringLiteral("month"), month}};
    const QString master = QString::fromLatin1(m.master);
    const QString kind = QString::fromLatin1(m.kind);
    // Stock adjustments are summed under 'Z' and always add.
    const QString sign = value == Value::Stock
                             ? QStringLiteral("(case when %1 = 'Z' then 1 else %2 end)")
                                   .arg(kind, signSql(value, kind))
                             : signSql(value, kind);
    // For a few masters their key (master, month, kind) is the way in; the month index would walk
    // the months of every master on that side of the date, a hundred times the rows. "+ 0" keeps
    // the optimizer off the month index then.
    const QString monthColumn = bindMasters(masters)
                                    ? QString::fromLatin1(m.month) + QStringLiteral(" + 0")
                                    : QString::fromLatin1(m.month);
    const QString sql =
        QStringLiteral(
            "select %1 as id, sum(%2 * %3) as moved from %4 where %5 %6 :month%7 "
            "group by %1")
            .arg(master, sign, QString::fromLatin1(m.amount), QString::fromLatin1(m.table),
                 monthColumn, QString::fromLatin1(op), masterFilter(master, masters, params));
    Values out;
    for (const db::Row& row : db::rows(tr, sql, params)) {
        const qint64 sum = row.integer("moved");
        out.insert(row.integer("id"), m.thousandths ? double(sum) / 1000 : double(sum));
    }
    return keptOnly(out, masters);
}

// The present (or opening) value of the masters.
Values masterValues(db::Transaction& tr, Value value, bool opening, const QList<qint64>& masters) {
    const Master m = masterOf(value);
    db::Params params;
    const QString key = QString::fromLatin1(m.key);
    const QString sql = QStringLiteral("select %1 as id, %2 as v from %3 where 1 = 1%4")
                            .arg(key, QString::fromLatin1(opening ? m.opening : m.present),
                                 QString::fromLatin1(m.table), masterFilter(key, masters, params));
    Values out;
    for (const db::Row& row : db::rows(tr, sql, params))
        out.insert(row.integer("id"), row.number("v"));
    return keptOnly(out, masters);
}

void add(Values& out, const Values& more, double sign) {
    for (auto it = more.begin(); it != more.end(); ++it) {
        auto found = out.find(it.key());
        if (found != out.end()) *found += sign * it.value();
    }
}

// A date the monthly sums can split: "yyyy-mm-dd" of a real day. Its month as the sums key it,
// the first text of the month ("yyyy-mm-", before every day of it) and the first text after it
// ("yyyy-mm.", after every day of it).
struct MonthOf {
    int month = 0;
    QString first, after;
};

std::optional<MonthOf> monthOfText(const QString& date) {
    if (date.size() != 10 || !QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
        return std::nullopt;
    MonthOf m;
    m.month = date.left(4).toInt() * 100 + date.mid(5, 2).toInt();
    m.first = date.left(8);
    m.after = date.left(7) + QLatin1Char('.');
    return m;
}

int monthIndex(int yyyymm) {
    return yyyymm / 100 * 12 + yyyymm % 100;
}

// Whether the opening value plus the months before `month` reads fewer months than the present
// value less the months after it: the file's first month with sums against this month.
bool openingIsNearer(db::Transaction& tr, Value value, int month) {
    const MonthSums m = monthSumsOf(value);
    const auto first = db::scalar<qint64>(
        tr, QStringLiteral("select min(%1) from %2 where %1 > 0")
                .arg(QString::fromLatin1(m.month), QString::fromLatin1(m.table)));
    if (!first) return false;
    // The present value reaches the working date's month, which the windows take as today.
    const QDate today = workingDate();
    const int now = monthIndex(today.year() * 100 + today.month());
    const int at = monthIndex(month);
    return at - monthIndex(int(*first)) < now - at;
}

// The value at a point of the day order: `inclusive` true is the end of `date`, false the start
// of it (what is before a period from `date`). Whole months from the sums, the rows only of the
// month of `date`, from the nearer of the opening and the present value; month 0 (rows without a
// date) is in both and on neither side of any date, so it counts with the opening.
Values valuesAtPoint(db::Transaction& tr, Value value, const QString& date, bool inclusive,
                     const QList<qint64>& masters) {
    const std::optional<MonthOf> m = monthOfText(date);
    const QString after = inclusive ? QStringLiteral(">") : QStringLiteral(">=");
    if (!m) {
        Values out = masterValues(tr, value, false, masters);
        add(out,
            moved(tr, value, QStringLiteral("$date %1 :d").arg(after),
                  {{QStringLiteral("d"), date}}, masters),
            -1);
        return out;
    }
    if (openingIsNearer(tr, value, m->month)) {
        const QString upTo = inclusive ? QStringLiteral("<=") : QStringLiteral("<");
        Values out = masterValues(tr, value, true, masters);
        add(out, movedInMonths(tr, value, "<", m->month, masters), 1);
        add(out,
            moved(tr, value, QStringLiteral("$date >= :first and $date %1 :d").arg(upTo),
                  {{QStringLiteral("d"), date}, {QStringLiteral("first"), m->first}}, masters),
            1);
        return out;
    }
    Values out = masterValues(tr, value, false, masters);
    add(out, movedInMonths(tr, value, ">", m->month, masters), -1);
    add(out,
        moved(tr, value, QStringLiteral("$date %1 :d and $date < :after").arg(after),
              {{QStringLiteral("d"), date}, {QStringLiteral("after"), m->after}}, masters),
        -1);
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
    return valuesAtPoint(tr, value, date, true, masters);
}

double valueAt(db::Transaction& tr, Value value, qint64 master, const QString& date) {
    return valuesAt(tr, value, date, {master}).value(master, 0.0);
}

Values valuesBefore(db::Transaction& tr, Value value, const QString& start,
                    const QList<qint64>& masters) {
    return valuesAtPoint(tr, value, start, false, masters);
}

double valueBefore(db::Transaction& tr, Value value, qint64 master, const QString& start) {
    return valuesBefore(tr, value, start, {master}).value(master, 0.0);
}

Values movedAfter(db::Transaction& tr, Value value, const QString& date,
                  const QList<qint64>& masters) {
    const std::optional<MonthOf> m = monthOfText(date);
    if (!m)
        return moved(tr, value, QStringLiteral("$date > :d"), {{QStringLiteral("d"), date}},
                     masters);
    Values out = movedInMonths(tr, value, ">", m->month, masters);
    const Values partial =
        moved(tr, value, QStringLiteral("$date > :d and $date < :after"),
              {{QStringLiteral("d"), date}, {QStringLiteral("after"), m->after}}, masters);
    for (auto it = partial.begin(); it != partial.end(); ++it) out[it.key()] += it.value();
    return out;
}

double customerBalanceBeforeHeader(db::Transaction& tr, qint64 customer, qint64 header) {
    const std::optional<db::Row> master =
        db::firstRow(tr, QStringLiteral("select cu_nowwon from customer where cu_no = :cu"),
                     {{QStringLiteral("cu"), customer}});
    if (!master) return 0;
    const double present = master->number("cu_nowwon");
    if (header == 0) return present;
    const std::optional<db::Row> anchor = db::firstRow(
        tr, QStringLiteral("select cs_date from maechul_sum where cs_no = :no and cs_cu_no = :cu"),
        {{QStringLiteral("no"), header}, {QStringLiteral("cu"), customer}});
    if (!anchor) return present;
    const QString date = anchor->text("cs_date");
    // The balance at the start of the header's day (whole months from the monthly sums, the rows
    // of one month), then the same day's headers numbered before it. The customer's index
    // (cs_cu_no, cs_date, cs_no) is named: left to itself the optimizer joined the (cs_date,
    // cs_no) index to it.
    const double before = valueBefore(tr, Value::Customer, customer, date);
    const QString sql = QStringLiteral(
                            "select sum(%1 * coalesce(cs_salesum, 0)) as moved from maechul_sum "
                            "where cs_cu_no = :cu and cs_date = :d and cs_no < :no "
                            "plan (maechul_sum index (maechul_sum_cu_date))")
                            .arg(signSql(Value::Customer, QStringLiteral("cs_gbcode_first")));
    const std::optional<db::Row> moved = db::firstRow(tr, sql,
                                                      {{QStringLiteral("cu"), customer},
                                                       {QStringLiteral("d"), date},
                                                       {QStringLiteral("no"), header}});
    return before + (moved ? moved->number("moved") : 0);
}

}  // namespace balance
