#include "common/stock/WalkStates.h"

#include <unordered_set>

#include "common/stock/StockSums.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace stock::walkstates {

using namespace sums;

// ---- The walk's month-end states kept by the database (35-walk-states.sql) ----

int nextMonth(int month) {
    return month % 100 >= 12 ? (month / 100 + 1) * 100 + 1 : month + 1;
}

int previousMonth(int month) {
    return month % 100 <= 1 ? (month / 100 - 1) * 100 + 12 : month - 1;
}

QString firstDayOf(int month) {
    return QStringLiteral("%1-%2-01")
        .arg(month / 100, 4, 10, QLatin1Char('0'))
        .arg(month % 100, 2, 10, QLatin1Char('0'));
}

QString dayText(int day) {
    return QStringLiteral("%1-%2-%3")
        .arg(day / 10000, 4, 10, QLatin1Char('0'))
        .arg(day / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(day % 100, 2, 10, QLatin1Char('0'));
}

// Adds a movement's quantity as stored to the sums by kind.
void addToPeriod(PeriodSums& s, QChar kind, Qty stored) {
    switch (kind.unicode()) {
        case u'A':
            s.mc += stored;
            break;
        case u'B':
            s.mi += stored;
            break;
        case u'C':
            s.bc += stored;
            break;
        case u'D':
            s.bi += stored;
            break;
        case u'Z':
            s.jj += stored;
            break;
        default:
            break;
    }
}

// For many products the latest month of each is found in one grouped pass over the kept states
// and its row by the key; for a few, through each one's key.
std::unordered_map<qint64, KeptState> keptStates(db::Transaction& tr, const QString& inRange,
                                                 const db::Params& rangeBinds, int lastMonth,
                                                 bool many) {
    std::unordered_map<qint64, KeptState> out;
    db::Params binds = many ? db::Params{} : rangeBinds;
    binds.append({QStringLiteral("lastmonth"), lastMonth});
    const QString columns = QStringLiteral(
        "select w.pw_pr_no, w.pw_month, w.pw_first, w.pw_qty, w.pw_cost, w.pw_mc, w.pw_mi, "
        "w.pw_bc, w.pw_bi, w.pw_jj\n");
    const QString sql =
        many ? columns + QStringLiteral(
                             "from (select pw_pr_no as pr, max(pw_month) as mon from product_walk "
                             "where pw_month <= :lastmonth group by pw_pr_no) latest\n"
                             "join product_walk w on (w.pw_pr_no = latest.pr and w.pw_month = "
                             "latest.mon)")
             : columns +
                   QStringLiteral(
                       "from product p join product_walk w on (w.pw_pr_no = "
                       "p.pr_no)\nwhere ") +
                   inRange +
                   QStringLiteral(
                       "\n  and w.pw_month = (select max(x.pw_month) from "
                       "product_walk x where x.pw_pr_no = p.pr_no and x.pw_month <= "
                       ":lastmonth)");
    for (const db::Row& r : db::rows(tr, sql, binds)) {
        KeptState& k = out[r.field(0).asInt64()];
        k.month = int(r.field(1).asInt64());
        k.first = r.field(2).isNull() ? QString() : r.field(2).asString().trimmed();
        k.state.qty = r.field(3).asInt64();
        k.state.cost = r.field(4).asFloat();
        k.sums = {r.field(5).asInt64(), r.field(6).asInt64(), r.field(7).asInt64(),
                  r.field(8).asInt64(), r.field(9).asInt64()};
    }
    return out;
}

// The goods lines and adjustments dated from `from` up to `end`, of one product or (prNo 0) of
// every product, kept by product where `wanted` takes it.
void readResumedMoves(db::Transaction& tr, const QString& from, const QString& end, qint64 prNo,
                      const std::function<std::vector<ResumedMove>*(qint64)>& wanted) {
    const DateShare d{from, end, true};
    const auto one = [&](const char* column) {
        return prNo ? QStringLiteral(" and (%1 = :prno)").arg(QLatin1String(column)) : QString();
    };
    db::Params binds = d.binds();
    if (prNo) binds.append({QStringLiteral("prno"), prNo});
    const QString sql =
        QStringLiteral(
            "select ch_pr_no, ch_no, ch_date, ch_gbcode_first, %1, ch_saledan, ch_salesum "
            "from maechul\n"
            "where %3 and (ch_gbcode_first in (_ksc_5601 'A', _ksc_5601 'B', _ksc_5601 'C', "
            "_ksc_5601 'D'))%5\n"
            "union all\n"
            "select pe_pr_no, pe_no, pe_date, 'Z', %2, 0, 0 from product_edit\n"
            "where %4%6")
            .arg(qtySql(QStringLiteral("ch_salesu")), qtySql(QStringLiteral("pe_su")),
                 d.condition(QStringLiteral("ch_date")), d.condition(QStringLiteral("pe_date")),
                 one("ch_pr_no"), one("pe_pr_no"));
    for (const db::Row& r : db::rows(tr, sql, binds)) {
        std::vector<ResumedMove>* list = wanted(r.field(0).asInt64());
        if (!list) continue;
        const QString kind = r.field(3).asString().trimmed();
        const QChar k = kind.isEmpty() ? QChar() : kind.at(0);
        list->push_back({r.field(2).asString(), dayOrder(k), r.field(1).asInt64(), k,
                         r.field(4).asInt64(), r.field(5).asFloat(), r.field(6).asFloat()});
    }
}

// Stores the month-end states taken, on `keeper`: a snapshot begun before anything they came
// from was read. A product whose row another transaction changed since, or holds, cannot be
// locked there (every change that makes its states stale touches that row first): its states
// are not stored. Any failure stores nothing; the figures read stand either way.
void keepWalkPoints(db::Transaction& keeper, const std::vector<WalkPoint>& points) {
    // A keeper gone with its attachment (a break) would begin afresh here, after the figures, and
    // pass a change made in between.
    if (points.empty() || !keeper.inTransaction()) return;
    try {
        std::vector<qint64> numbers;
        for (const WalkPoint& w : points)
            if (numbers.empty() || numbers.back() != w.pr_no) numbers.push_back(w.pr_no);
        std::unordered_set<qint64> locked;
        constexpr size_t kChunk = 1000;
        for (size_t at = 0; at < numbers.size(); at += kChunk) {
            QStringList list;
            for (size_t i = at; i < std::min(numbers.size(), at + kChunk); ++i)
                list << QString::number(numbers[i]);
            db::Query q;
            q.database = keeper.database();
            q.transaction = &keeper;
            q.setRawSql(
                QStringLiteral("execute block returns (pr integer) as\n"
                               "declare variable x integer;\n"
                               "begin\n"
                               "  for select pr_no from product where pr_no in (%1) into :pr do\n"
                               "  begin\n"
                               "    begin\n"
                               "      select pr_no from product where pr_no = :pr with lock "
                               "into :x;\n"
                               "      suspend;\n"
                               "      when any do x = 0;\n"
                               "    end\n"
                               "  end\n"
                               "end")
                    .arg(list.join(u',')));
            q.execSql();
            for (int row = 0; row < q.recordCount(); ++row)
                locked.insert(q.fieldAt(0, row).asInt64());
        }
        db::Query insert;
        insert.database = keeper.database();
        insert.transaction = &keeper;
        insert.setSql(QStringLiteral(
            "update or insert into product_walk (pw_pr_no, pw_month, pw_first, pw_qty, pw_cost, "
            "pw_value, pw_mc, pw_mi, pw_bc, pw_bi, pw_jj)\n"
            "values (:pr, :mon, :first, :qty, :cost, :val, :mc, :mi, :bc, :bi, :jj)\n"
            "matching (pw_pr_no, pw_month)"));
        for (const WalkPoint& w : points) {
            if (!locked.count(w.pr_no)) continue;
            insert.bind(QStringLiteral("pr"), w.pr_no);
            insert.bind(QStringLiteral("mon"), w.month);
            insert.bind(QStringLiteral("first"), w.first.isEmpty() ? QVariant() : w.first);
            insert.bind(QStringLiteral("qty"), w.state.qty);
            insert.bind(QStringLiteral("cost"), w.state.cost);
            insert.bind(QStringLiteral("val"), w.state.value());
            insert.bind(QStringLiteral("mc"), w.sums.mc);
            insert.bind(QStringLiteral("mi"), w.sums.mi);
            insert.bind(QStringLiteral("bc"), w.sums.bc);
            insert.bind(QStringLiteral("bi"), w.sums.bi);
            insert.bind(QStringLiteral("jj"), w.sums.jj);
            insert.execSql();
        }
        keeper.commit();
    } catch (const db::DbError&) {
        if (keeper.inTransaction()) keeper.rollback();
    }
}

}  // namespace stock::walkstates
