#include "common/data/MonthSums.h"

#include <QFile>

#include "common/data/Catalog.h"
#include "common/data/DataFile.h"
#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Script.h"
#include "platform/db/Transaction.h"

namespace datafile {

namespace {

// The products' yearly sums (33-product-year-sums.sql) made anew from their monthly sums, every
// year (lastMonth 0) or those up to lastMonth's; nothing on a file made before them.
void refillProductYears(db::Transaction& tr, int lastMonth) {
    if (!holdsProcedure(tr, "REFILL_PRODUCT_YEAR")) return;
    db::Params binds{{QStringLiteral("last"), QVariant()}};
    if (lastMonth > 0) binds = {{QStringLiteral("last"), lastMonth}};
    db::exec(tr, QStringLiteral("execute procedure refill_product_year(:last)"), binds);
}

// The deal headers' sums per month and party and per day (43-deal-totals.sql) made anew with the
// customers' month sums: their trigger follows the month sums' switches. Every month (lastMonth
// 0) or those up to lastMonth; nothing on a file made before them. Their yearly sums
// (45-deal-totals-year.sql) follow from the months.
void refillDealTotals(db::Transaction& tr, int lastMonth) {
    if (lastMonth <= 0) {
        if (holdsProcedure(tr, "REFILL_DEAL_TOTALS"))
            db::exec(tr, QStringLiteral("execute procedure refill_deal_totals"));
    } else if (holdsProcedure(tr, "REFILL_DEAL_TOTALS_UNTIL")) {
        db::exec(tr, QStringLiteral("execute procedure refill_deal_totals_until(:last)"),
                 {{QStringLiteral("last"), lastMonth}});
    }
    refillDealYears(tr, lastMonth);
}

}  // namespace

void refillDealYears(db::Transaction& tr, int lastMonth) {
    if (!holdsProcedure(tr, "REFILL_DEAL_PARTY_YEAR")) return;
    db::Params binds{{QStringLiteral("last"), QVariant()}};
    if (lastMonth > 0) binds = {{QStringLiteral("last"), lastMonth}};
    db::exec(tr, QStringLiteral("execute procedure refill_deal_party_year(:last)"), binds);
}

void refillMonthSums(db::Database& database) {
    db::inOwnTransaction(database, QByteArray(), [](db::Transaction& tr) { refillMonthSums(tr); });
}

void refillMonthSums(db::Transaction& tr) {
    db::exec(tr, QStringLiteral("execute procedure refill_month_sums"));
    refillProductYears(tr, 0);
    refillDealTotals(tr, 0);
}

void switchMonthSumsOff(db::Transaction& tr) {
    db::setContext(tr, "QV_MONTH_SUMS_OFF", QStringLiteral("1"));
}

bool switchMonthSumsOffUntil(db::Transaction& tr, int lastMonth) {
    if (!holdsProcedure(tr, "REFILL_MONTH_SUMS_UNTIL")) return false;
    // The triggers tell the months up to lastMonth by their dates' text: below the next month's
    // 'yyyy-mm'.
    const int next = lastMonth % 100 >= 12 ? (lastMonth / 100 + 1) * 100 + 1 : lastMonth + 1;
    const QString below = QStringLiteral("%1-%2")
                              .arg(next / 100, 4, 10, QLatin1Char('0'))
                              .arg(next % 100, 2, 10, QLatin1Char('0'));
    db::setContext(tr, "QV_MONTH_SUMS_BELOW", below);
    return true;
}

void refillMonthSumsUntil(db::Transaction& tr, int lastMonth, MonthTables tables) {
    db::exec(tr,
             QStringLiteral("execute procedure refill_month_sums_until(:last, :customers, "
                            ":products, :books)"),
             {{QStringLiteral("last"), lastMonth},
              {QStringLiteral("customers"), tables.customers ? 1 : 0},
              {QStringLiteral("products"), tables.products ? 1 : 0},
              {QStringLiteral("books"), tables.books ? 1 : 0}});
    if (tables.products) refillProductYears(tr, lastMonth);
    if (tables.customers) refillDealTotals(tr, lastMonth);
    db::setContext(tr, "QV_MONTH_SUMS_BELOW", QVariant());
}

bool ensureMonthSums(Tdbmdl_f* dm) {
    try {
        if (holdsTable(*dm->List_Transaction1, "CUSTOMER_MONTH")) return true;
        // An older file than 7.0 is the upgrade program's: the step's triggers read its columns.
        if (!holdsTable(*dm->List_Transaction1, "BOOKS")) return false;
        QFile f;
        for (const QString& s : schemaScripts())
            if (s.endsWith(QLatin1String("19-month-sums.sql"))) f.setFileName(s);
        if (!f.open(QIODevice::ReadOnly)) return false;
        db::runScript(*dm->Sale_Database1, QString::fromUtf8(f.readAll()));
    } catch (const std::exception&) {
        return false;
    }
    // A read transaction that began before the tables does not see them.
    if (dm->List_Transaction1->inTransaction()) dm->List_Transaction1->commit();
    dm->List_Transaction1->startTransaction();
    return true;
}

}  // namespace datafile
