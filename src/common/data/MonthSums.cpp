#include "common/data/MonthSums.h"

#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace datafile {

void refillMonthSums(db::Database& database) {
    db::Transaction tr;
    tr.defaultDatabase = &database;
    tr.startTransaction();
    try {
        refillMonthSums(tr);
        tr.commit();
    } catch (...) {
        if (tr.inTransaction()) tr.rollback();
        throw;
    }
}

void refillMonthSums(db::Transaction& tr) {
    db::exec(tr, QStringLiteral("execute procedure refill_month_sums"));
}

void switchMonthSumsOff(db::Transaction& tr) {
    db::rows(tr, QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'QV_MONTH_SUMS_OFF', "
                                "'1') from rdb$database"));
}

}  // namespace datafile
