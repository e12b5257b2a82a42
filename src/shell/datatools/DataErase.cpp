#include "shell/datatools/DataErase.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "common/data/Catalog.h"
#include "common/data/MonthSums.h"
#include "common/data/SideBySide.h"
#include "common/data/UserLog.h"
#include "common/data/dbmdl.h"
#include "common/deal/InvoiceCover.h"
#include "common/program/ProgramEnd.h"
#include "common/stock/StockCosting.h"
#include "common/window/DealsChanged.h"
#include "platform/db/Query.h"
#include "platform/db/ReadQuery.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteScope.h"
#include "platform/money/Decimal3.h"
#include "platform/money/Won.h"

namespace dataerase {

namespace {

// The attachments that clear a deletion's old row versions side by side, at most one per
// processor: eight measured faster than four, the engine's latches on shared pages taking
// the rest.
constexpr int kGarbageAttachments = 8;

struct Statement {
    const char* sql;
    const char* param = nullptr;  // bound to 0: the reference to an emptied master table
    bool keepsUser = false;       // :keep is the signed-in employee, whose row stays
};

struct InitGroup {
    bool InitGroups::*checked;
    QList<Statement> statements;
    // Generator and the table it numbers.
    QList<std::pair<const char*, const char*>> generators;
};

// Headers take their lines by trigger, but lines left without a header (or settlement rows of
// a deal) would meet the restarted detail generators: the details go explicitly too. References
// to emptied master tables become 0, so that new rows under reused keys inherit nothing.
const QList<InitGroup>& initGroups() {
    static const QList<InitGroup> groups = {
        {&InitGroups::deal,
         {{"delete from maechul_sum"},
          {"delete from maechul"},
          {"delete from sugum where su_gbcode_first in ('E', 'F', 'G', 'H')"},
          {"delete from product_edit"},
          // What invoices covered goes with the deals, before their numbers are drawn again.
          {"delete from invoice_cover"}},
         {{"GE_MAECHUL_SUM", "maechul_sum"},
          {"GE_MAECHUL", "maechul"},
          {"GE_PRODUCT_EDIT", "product_edit"}}},
        {&InitGroups::expense,
         {{"delete from sugum where (su_gbcode_first = 'I') or  (su_gbcode_first = 'J') or "
           "(su_gbcode_first = 'K') or (su_gbcode_first = 'L')"}},
         {}},
        {&InitGroups::tax,
         {{"delete from tex"},
          {"delete from texdetail"},
          {"delete from bil"},
          {"delete from bildetail"}},
         {{"GE_BIL", "bil"},
          {"GE_BILDETAIL", "bildetail"},
          {"GE_TEX", "tex"},
          {"GE_TEXDETAIL", "texdetail"}}},
        {&InitGroups::estimate,
         {{"delete from estimate"}, {"delete from es_detail"}},
         {{"GE_ESTIMATE", "estimate"}, {"GE_ES_DETAIL", "es_detail"}}},
        {&InitGroups::order,
         {{"delete from balju"}, {"delete from ba_detail"}},
         {{"GE_BALJU", "balju"}, {"GE_BA_DETAIL", "ba_detail"}}},
        {&InitGroups::myinfo,
         {{"update myinfo set my_name = '', my_saup = '', my_uptae = '', my_jongmok = '', "
           "my_daepyo = '', my_post = '', my_add1 = '', my_add2 = '', my_tel = '', my_fax = '', "
           "my_money = 0"}},
         {}},
        {&InitGroups::customer,
         {{"delete from customer"},
          {"update maechul_sum set cs_cu_no = :cu_no", "cu_no"},
          {"update maechul set ch_cu_no = :cu_no", "cu_no"},
          {"update sugum set su_cu_no = :cu_no", "cu_no"},
          {"update estimate set es_cu_no = :cu_no", "cu_no"},
          {"update balju set ba_cu_no = :cu_no", "cu_no"}},
         {{"GE_CUSTOMER", "customer"}}},
        {&InitGroups::product,
         {{"delete from product"},
          {"update maechul set ch_pr_no = :pr_no", "pr_no"},
          {"update product_edit set pe_pr_no = :pr_no", "pr_no"},
          {"update es_detail set ed_pr_no = :pr_no", "pr_no"},
          {"update ba_detail set bad_pr_no = :pr_no", "pr_no"}},
         {{"GE_PRODUCT", "product"}}},
        {&InitGroups::damdang,
         // The employees are the users: the administrator who empties the list keeps his own
         // row, or the next identifier typed at the sign-in would become the administrator.
         {{"delete from damdang where da_no <> :keep", nullptr, true},
          {"update customer set cu_da_no = :da_no where cu_da_no <> :keep", "da_no", true},
          {"update maechul_sum set cs_da_no = :da_no where cs_da_no <> :keep", "da_no", true},
          {"update maechul set ch_da_no = :da_no where ch_da_no <> :keep", "da_no", true},
          {"update sugum set su_da_no = :da_no where su_da_no <> :keep", "da_no", true},
          {"update estimate set es_da_no = :da_no where es_da_no <> :keep", "da_no", true},
          {"update balju set ba_da_no = :da_no where ba_da_no <> :keep", "da_no", true}},
         {{"GE_DAMDANG", "damdang"}}},
        {&InitGroups::books,
         {{"delete from books"},
          {"update customer set cu_bo_no = :bo_no", "bo_no"},
          {"update sugum set su_bo_no = :bo_no", "bo_no"}},
         {{"GE_BOOKS", "books"}}},
    };
    return groups;
}

// The one rule of both erases for the invoices they delete: their ties go with them, so that
// their goods are offered again, and a deal no other invoice covers loses its mark with its last
// tie, so that the ledgers say what the runs offer. `going` selects the ties (invoice_cover c).
void eraseInvoiceTies(db::Transaction& tr, const QString& going, const db::Params& p = {}) {
    deal::unmarkLeftFree(tr, going, p);
    db::exec(tr, QStringLiteral("delete from invoice_cover c where %1").arg(going), p);
}

// A statement on the write transaction.
class WriteQuery {
  public:
    explicit WriteQuery(Tdbmdl_f* dm) {
        q_.database = dm->Sale_Database1;
        q_.transaction = dm->Work_Transaction1;
    }
    db::Query& operator()(const QString& sql) {
        q_.close();
        q_.setSql(sql);
        return q_;
    }

  private:
    db::Query q_;
};

// Restarts each generator whose table holds no row. Runs after the commit: a generator reset is
// not undone by a rollback, and a table that is not empty (another user's new row) keeps its
// numbering so that no key is given twice.
void resetGenerators(Tdbmdl_f* dm, const QList<std::pair<const char*, const char*>>& generators) {
    if (generators.isEmpty()) return;
    QStringList empty;
    {
        db::ReadQuery read(dm->Sale_Database1);
        for (const auto& [generator, table] : generators) {
            read.q.close();
            read.q.setSql(QStringLiteral("select first 1 1 from %1").arg(QLatin1String(table)));
            read.q.open();
            if (read.q.isEmpty()) empty << QLatin1String(generator);
        }
    }
    // Drawn back to 0 rather than set: drawing needs only the right to use the counter, which
    // the shop's server account has; setting one is a change of the file's structure, which it
    // has not.
    for (const QString& g : empty) {
        db::ReadQuery read(dm->Sale_Database1);
        read.q.setSql(QStringLiteral("select gen_id(%1, -gen_id(%1, 0)) from rdb$database").arg(g));
        read.q.open();
    }
}

// The present values of one master table, by key: whole won (money::Won) or stock quantities
// (money::Decimal3), so that the carried difference is exact.
template <class Value>
QHash<qint64, Value> presentValues(WriteQuery& run, const char* key, const char* value,
                                   const char* table) {
    db::Query& q = run(QStringLiteral("select %1, coalesce(%2, 0) from %3")
                           .arg(QLatin1String(key), QLatin1String(value), QLatin1String(table)));
    q.open();
    QHash<qint64, Value> out;
    out.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        out.insert(q.field(0).asInt64(), Value::fromDouble(q.field(1).asFloat()));
    q.close();
    return out;
}

// Carries what the deletes took off each present value into the opening value: new opening =
// old opening + the signed sum of the deleted rows, i.e. the value at the cut-off day. The
// database moves the present value by the change of the opening one, so it returns to what it
// was before the deletes.
struct Carry {
    const char* table;
    const char* key;
    const char* opening;
    const char* present;
};
constexpr Carry kCustomers{"customer", "cu_no", "cu_won", "cu_nowwon"};
constexpr Carry kProducts{"product", "pr_no", "pr_su", "pr_nowsu"};
constexpr Carry kBooks{"books", "bo_no", "bo_bgbalance", "bo_prbalance"};

template <class Value>
void carryForward(WriteQuery& run, const Carry& c, const QHash<qint64, Value>& before) {
    const QHash<qint64, Value> after = presentValues<Value>(run, c.key, c.present, c.table);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const Value moved = it.value() - after.value(it.key(), it.value());
        if (moved == Value()) continue;
        // The books' trigger compares the opening values without COALESCE: an empty opening
        // balance becomes 0 first (which moves nothing), so that the change below moves the
        // present balance.
        db::Query& z =
            run(QStringLiteral("update %1 set %2 = 0 where %3 = :no and %2 is null")
                    .arg(QLatin1String(c.table), QLatin1String(c.opening), QLatin1String(c.key)));
        z.bind(QStringLiteral("no"), it.key());
        z.execSql();
        db::Query& u =
            run(QStringLiteral("update %1 set %2 = coalesce(%2, 0) + :moved where %3 = :no")
                    .arg(QLatin1String(c.table), QLatin1String(c.opening), QLatin1String(c.key)));
        u.bind(QStringLiteral("moved"), moved.toDouble());
        u.bind(QStringLiteral("no"), it.key());
        u.execSql();
    }
}

void exec(WriteQuery& run, const QString& sql, const QString& cutOff) {
    db::Query& q = run(sql);
    q.bind(QStringLiteral("date"), cutOff);
    q.execSql();
}

// A step of the job done; where the system has asked the program to end (a log-out, a
// shut-down), the job stops here: the action rolls back whole and the program can end.
void tick(const Step& step) {
    if (step) step();
    if (programend::endedBySignal())
        throw Refused(
            QStringLiteral("프로그램 종료 요청을 받아 작업을 중지했습니다. 바뀐 자료는 "
                           "없습니다."));
}

// The tables whose rows a deletion of the groups removes, headers and their details.
QStringList deletedTables(const DeleteGroups& g) {
    QStringList t;
    if (g.deal)
        t << "maechul_sum"
          << "maechul"
          << "sugum"
          << "product_edit";
    if (g.expense && !g.deal) t << "sugum";
    if (g.tax)
        t << "tex"
          << "texdetail"
          << "bil"
          << "bildetail";
    if (g.estimate)
        t << "estimate"
          << "es_detail";
    if (g.order)
        t << "balju"
          << "ba_detail";
    // The month sums made anew leave their old versions behind as well.
    if (g.deal)
        t << "customer_month"
          << "product_month";
    if (g.deal || g.expense) t << "book_month";
    return t;
}

// The signed movements of the deal rows dated below a day, per customer and per product, as the
// balance triggers move the present values (balance_moves_below).
struct BalanceMoves {
    QHash<qint64, double> customers, products;
};

BalanceMoves balanceMovesBelow(db::Transaction& tr, const QString& below) {
    BalanceMoves m;
    for (const db::Row& r : db::rows(tr,
                                     QStringLiteral("select master_kind, master, move from "
                                                    "balance_moves_below(:below)"),
                                     {{QStringLiteral("below"), below}})) {
        if (r.field(1).isNull()) continue;
        QHash<qint64, double>& to = r.field(0).asString() == u"C" ? m.customers : m.products;
        to[r.field(1).asInt64()] += r.field(2).asFloat();
    }
    return m;
}

// Moves each present value by what the rows the triggers left alone took off it, as the triggers
// would have row by row: before and after are the movements of those rows before the deletes
// and after them.
void moveLeftBalances(WriteQuery& run, const Carry& c, const QHash<qint64, double>& before,
                      const QHash<qint64, double>& after) {
    QHash<qint64, double> moved = before;
    for (auto it = after.cbegin(); it != after.cend(); ++it) moved[it.key()] -= it.value();
    for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
        if (it.value() == 0) continue;
        db::Query& u =
            run(QStringLiteral("update %1 set %2 = coalesce(%2, 0) - :moved where %3 = "
                               ":no")
                    .arg(QLatin1String(c.table), QLatin1String(c.present), QLatin1String(c.key)));
        u.bind(QStringLiteral("moved"), it.value());
        u.bind(QStringLiteral("no"), it.key());
        u.execSql();
    }
}

// One share of the old row versions a deletion leaves: the rows of a table whose date (or
// month) lies in a range, found through the index on it. Reading a row's index entries makes the
// engine visit the deleted rows too, and a row it visits it clears.
struct GarbageShare {
    QString sql;
    db::Params binds;
};

// The shares of the deleted rows' dates, from the first date in the file (before the deletes) to
// the cut-off day: the lines in six, the headers and the settlement rows in two, the month sums
// of the months up to the cut-off's, and the other dated tables whole; the biggest first, so
// that the attachments end about together.
std::vector<GarbageShare> garbageShares(const DeleteGroups& g, const QString& firstDate,
                                        const QString& cutOff, int lastMonth, bool yearSums,
                                        bool dealTotals, bool dealYears) {
    std::vector<GarbageShare> out;
    const auto dated = [&](const char* table, const char* column, int count) {
        std::vector<stock::DateShare> shares = stock::dateShares(firstDate, cutOff, count);
        // Whatever sorts below the first date belongs to the first share.
        shares.front().from.clear();
        for (const stock::DateShare& d : shares)
            out.push_back({QStringLiteral("select count(*) from %1 where %2")
                               .arg(QLatin1String(table), d.condition(QLatin1String(column))),
                           d.binds()});
    };
    const auto months = [&](const char* table, const char* column, int count) {
        for (int k = 0; k < count; ++k) {
            // Month numbers yyyymm: the shares cut the years from the first one.
            const int firstYear = QStringView(firstDate).left(4).toInt();
            const int lastYear = lastMonth / 100;
            const int lo = k == 0 ? 1 : (firstYear + (lastYear - firstYear + 1) * k / count) * 100;
            const int hi =
                k == count - 1
                    ? lastMonth
                    : (firstYear + (lastYear - firstYear + 1) * (k + 1) / count) * 100 - 1;
            out.push_back({QStringLiteral("select count(*) from %1 where %2 between :lo and :hi")
                               .arg(QLatin1String(table), QLatin1String(column)),
                           {{QStringLiteral("lo"), lo}, {QStringLiteral("hi"), hi}}});
        }
    };
    if (g.deal) {
        dated("maechul", "ch_date", 6);
        dated("maechul_sum", "cs_date", 2);
        months("product_month", "pm_month", 2);
    }
    if (g.deal || g.expense) dated("sugum", "su_date", 2);
    if (g.deal) {
        months("customer_month", "cm_month", 1);
        dated("product_edit", "pe_date", 1);
    }
    if (g.deal || g.expense) months("book_month", "bm_month", 1);
    if (g.deal && dealTotals) {
        months("deal_party_month", "dp_month", 1);
        dated("deal_day", "dd_date", 1);
    }
    if (g.deal && yearSums)
        out.push_back({QStringLiteral("select count(*) from product_year where py_year <= :last"),
                       {{QStringLiteral("last"), lastMonth / 100}}});
    if (g.deal && dealYears)
        out.push_back(
            {QStringLiteral("select count(*) from deal_party_year where dy_year <= :last"),
             {{QStringLiteral("last"), lastMonth / 100}}});
    if (g.tax) {
        dated("tex", "te_date", 1);
        dated("bil", "bi_date", 1);
    }
    if (g.estimate) dated("estimate", "es_date", 1);
    if (g.order) dated("balju", "ba_date", 1);
    return out;
}

// The old versions of deleted rows go with the first reads of their rows after the commit. Left
// to the next reader, the first ledger the user opens would stall for as long as that takes (some
// 20 s after five years of a busy shop); read here, it happens under the progress window. On a
// file of this computer the shares are read on several attachments at once, each clearing its
// own rows. Then every table is read whole once, which clears what the shares did not reach (a
// row without a date, a line dated after the cut-off whose deal went) and is quick where nothing
// is left. The deletion is committed by now: a failure here only leaves the work to the next
// reader.
void collectGarbage(Tdbmdl_f* dm, const QStringList& tables,
                    const std::vector<GarbageShare>& shares) {
    try {
        if (!shares.empty() && datafile::canReadSideBySide(*dm->List_Transaction1)) {
            const int attachments =
                std::clamp(int(std::thread::hardware_concurrency()), 1, kGarbageAttachments);
            datafile::writeInParts(*dm->Sale_Database1, int(shares.size()), attachments,
                                   db::Transaction::readCommittedParams(),
                                   [&](db::Transaction& t, int k) {
                                       const GarbageShare& s = shares[size_t(k)];
                                       db::rows(t, s.sql, s.binds);
                                   });
        }
    } catch (...) {
    }
    try {
        db::ReadQuery read(dm->Sale_Database1);
        for (const QString& table : tables) {
            read.q.close();
            read.q.setSql(QStringLiteral("select count(*) from %1").arg(table));
            read.q.open();
        }
    } catch (...) {
    }
}

}  // namespace

int deleteSteps(const DeleteGroups& g) {
    return (g.deal ? 10 : 0) + (g.expense ? 3 : 0) + (g.tax ? 2 : 0) + (g.estimate ? 1 : 0) +
           (g.order ? 1 : 0);
}

void initialize(Tdbmdl_f* dm, const InitGroups& groups, int daNo, const Step& step,
                const QDateTime& now) {
    QList<std::pair<const char*, const char*>> generators;
    for (const InitGroup& g : initGroups())
        if (groups.*g.checked) generators += g.generators;
    generators.append(std::pair<const char*, const char*>("GE_SUGUM", "sugum"));
    try {
        dm->write([&] {
            WriteQuery run(dm);
            // Open ledgers read again once the emptied tables have committed.
            dealnotice::dealsChanged(*dm);
            userlog::insertRow(dm, daNo, QStringLiteral("Initialize"), now);
            for (const InitGroup& g : initGroups()) {
                if (groups.*g.checked) {
                    for (const Statement& s : g.statements) {
                        db::Query& q = run(QString::fromLatin1(s.sql));
                        if (s.param) q.bind(QString::fromLatin1(s.param), 0);
                        if (s.keepsUser) q.bind(QStringLiteral("keep"), daNo);
                        q.execSql();
                    }
                    if (g.checked == &InitGroups::tax)
                        eraseInvoiceTies(*dm->Work_Transaction1,
                                         QStringLiteral("c.ic_te_no is not null or c.ic_bi_no is "
                                                        "not null"));
                }
                tick(step);
            }
            dm->afterCommit([dm, generators] { resetGenerators(dm, generators); });
        });
    } catch (const db::AfterCommitError&) {
        throw;  // the data is initialised; only the restart of the numbering failed
    } catch (...) {
        // The failure is what the user must hear of, not a second one here.
        try {
            resetGenerators(dm, {{"GE_SUGUM", "sugum"}});
        } catch (...) {
        }
        throw;
    }
}

QString checkCutOff(const QString& text, const QDate& today) {
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (text.size() != 10 || !day.isValid())
        return QStringLiteral(
            "삭제 기준 날짜가 올바르지 않습니다. 날짜를 yyyy-mm-dd 형식으로 "
            "입력하십시오.");
    if (day > today)
        return QStringLiteral(
            "삭제 기준 날짜가 오늘 이후입니다. 오늘이나 그 이전 날짜를 "
            "선택하십시오.");
    return {};
}

void deleteHistory(Tdbmdl_f* dm, const DeleteGroups& groups, const QString& cutOff,
                   const QDate& today, const Step& step) {
    if (!groups.any())
        throw Refused(
            QStringLiteral("삭제할 항목이 선택되지 않았습니다. 삭제할 항목을 선택하십시오."));
    const QString bad = checkCutOff(cutOff, today);
    if (!bad.isEmpty()) throw Refused(bad);

    const QDate cut = QDate::fromString(cutOff, QStringLiteral("yyyy-MM-dd"));
    const int lastMonth = cut.year() * 100 + cut.month();
    QString firstDate;
    bool yearSums = false;
    bool dealTotals = false;
    bool dealYears = false;
    bool dealLoose = false;
    dm->write([&] {
        WriteQuery run(dm);
        dealnotice::dealsChanged(*dm);
        yearSums = datafile::holdsTable(*dm->Work_Transaction1, "PRODUCT_YEAR");
        dealTotals = datafile::holdsTable(*dm->Work_Transaction1, "DEAL_DAY");
        dealYears = datafile::holdsTable(*dm->Work_Transaction1, "DEAL_PARTY_YEAR");
        dealLoose = datafile::holdsTable(*dm->Work_Transaction1, "DEAL_LOOSE");
        // The first date of the lines before the deletes, where the shares of the sweep below
        // start: read afterwards, it would itself go through every deleted row on its own.
        firstDate = db::scalar<QString>(*dm->Work_Transaction1,
                                        QStringLiteral("select min(ch_date) from maechul"))
                        .value_or(QString());
        if (!QDate::fromString(firstDate, QStringLiteral("yyyy-MM-dd")).isValid() ||
            firstDate >= cutOff)
            firstDate.clear();
        // Deals and money rows are summed per month by triggers. Moving a month row for every
        // one of years of deleted rows costs more than the deletes; the sums of the months up to
        // the cut-off day's are made anew from the rows left, in this transaction, before it
        // commits. The later months' sums stand as they are: rewriting them would only leave
        // old versions of every month row of the file for the sweep below.
        const bool summed = groups.deal || groups.expense;
        bool ranged = false;
        if (summed) {
            ranged = datafile::switchMonthSumsOffUntil(*dm->Work_Transaction1, lastMonth);
            if (!ranged) datafile::switchMonthSumsOff(*dm->Work_Transaction1);
        }
        if (groups.deal) {
            // The values before the deletes, read in the same transaction as the deletes.
            const auto customers = presentValues<money::Won>(run, kCustomers.key,
                                                             kCustomers.present, kCustomers.table);
            tick(step);
            const auto products = presentValues<money::Decimal3>(
                run, kProducts.key, kProducts.present, kProducts.table);
            tick(step);
            const auto books =
                presentValues<money::Won>(run, kBooks.key, kBooks.present, kBooks.table);
            tick(step);
            // The balance triggers would update a customer for every deleted deal and a product
            // for every deleted line, which costs more than the deletes themselves. They leave
            // the rows up to the cut-off day to this transaction, which moves each customer and
            // product once for them below. A deleted deal's line dated later still moves by its
            // trigger.
            const QString below = cut.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
            std::optional<BalanceMoves> left;
            if (datafile::holdsProcedure(*dm->Work_Transaction1, "BALANCE_MOVES_BELOW")) {
                left = balanceMovesBelow(*dm->Work_Transaction1, below);
                db::setContext(*dm->Work_Transaction1, "QV_BALANCES_BELOW", below);
                // Those triggers also leave the walks' kept states to this transaction: every
                // state of a product whose history goes is stale.
                if (datafile::holdsTable(*dm->Work_Transaction1, "PRODUCT_WALK"))
                    db::exec(*dm->Work_Transaction1, QStringLiteral("delete from product_walk"));
            }
            // A deleted header takes its goods lines and settlement rows with it; the next
            // statements take the rows of the day left without a header.
            exec(run, QStringLiteral("delete from maechul_sum where cs_date <= :date"), cutOff);
            tick(step);
            exec(run, QStringLiteral("delete from maechul where ch_date <= :date"), cutOff);
            tick(step);
            exec(run,
                 QStringLiteral("delete from sugum where (su_date <= :date) and "
                                "su_gbcode_first in ('E', 'F', 'G', 'H')"),
                 cutOff);
            tick(step);
            exec(run, QStringLiteral("delete from product_edit where pe_date <= :date"), cutOff);
            tick(step);
            if (left) {
                db::setContext(*dm->Work_Transaction1, "QV_BALANCES_BELOW", QVariant());
                const BalanceMoves after = balanceMovesBelow(*dm->Work_Transaction1, below);
                moveLeftBalances(run, kCustomers, left->customers, after.customers);
                moveLeftBalances(run, kProducts, left->products, after.products);
            }
            carryForward(run, kCustomers, customers);
            tick(step);
            carryForward(run, kProducts, products);
            tick(step);
            carryForward(run, kBooks, books);
            tick(step);
        }
        if (groups.expense) {
            const auto books =
                presentValues<money::Won>(run, kBooks.key, kBooks.present, kBooks.table);
            tick(step);
            exec(run,
                 QStringLiteral("delete from sugum where (su_date <= :date) and "
                                "su_gbcode_first in ('I', 'J', 'K', 'L')"),
                 cutOff);
            tick(step);
            carryForward(run, kBooks, books);
            tick(step);
        }
        if (groups.tax) {
            eraseInvoiceTies(*dm->Work_Transaction1,
                             QStringLiteral("exists (select 1 from tex t where t.te_no = "
                                            "c.ic_te_no and t.te_date <= :date) or exists "
                                            "(select 1 from bil b where b.bi_no = c.ic_bi_no and "
                                            "b.bi_date <= :date)"),
                             {{QStringLiteral("date"), cutOff}});
            exec(run, QStringLiteral("delete from tex where te_date <= :date"), cutOff);
            tick(step);
            exec(run, QStringLiteral("delete from bil where bi_date <= :date"), cutOff);
            tick(step);
        }
        if (groups.estimate) {
            exec(run, QStringLiteral("delete from estimate where es_date <= :date"), cutOff);
            tick(step);
        }
        if (groups.order) {
            exec(run, QStringLiteral("delete from balju where ba_date <= :date"), cutOff);
            tick(step);
        }
        if (ranged) {
            // Deals move customers, products and the books of their settlements; expenses move
            // books only.
            datafile::refillMonthSumsUntil(*dm->Work_Transaction1, lastMonth,
                                           {groups.deal, groups.deal, true});
        } else if (summed) {
            datafile::refillMonthSums(*dm->Work_Transaction1);
            // Off for the deletion only: work that joins this transaction after it moves the
            // sums again.
            db::setContext(*dm->Work_Transaction1, "QV_MONTH_SUMS_OFF", QVariant());
        }
    });
    // The sweep below only tidies what is committed: an end asked for meanwhile goes first.
    if (programend::endedBySignal()) return;
    QStringList tables = deletedTables(groups);
    // The products' yearly sums are made anew from the months as well; last, as an older file
    // has no such table.
    if (groups.deal && yearSums) tables << QStringLiteral("product_year");
    // The deal totals of those months and days are made anew with the customers' month sums.
    if (groups.deal && dealTotals)
        tables << QStringLiteral("deal_party_month") << QStringLiteral("deal_day");
    if (groups.deal && dealYears) tables << QStringLiteral("deal_party_year");
    // The loose rows of the headers no month row holds are few: read whole.
    if (groups.deal && dealLoose) tables << QStringLiteral("deal_loose");
    collectGarbage(dm, tables,
                   firstDate.isEmpty() ? std::vector<GarbageShare>{}
                                       : garbageShares(groups, firstDate, cutOff, lastMonth,
                                                       yearSums, dealTotals, dealYears));
}

}  // namespace dataerase
