/*
 * Lists the active, non-system indexes from Firebird's system tables and runs a set statistics
 * statement for each. The data module overload reads the names on the list transaction and runs
 * the statements inside the module's write; the connection overload does both in one transaction
 * and returns the count.
 */
#include "common/data/IndexStatistics.h"

#include <QStringList>

#include "common/data/dbmdl.h"
#include "platform/db/Database.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"

namespace datafile {

namespace {

// The active indexes of the file's own tables, as names quoted for a statement.
QStringList indexNames(db::Transaction& tr) {
    QStringList names;
    // A null flag counts as 0, so an index whose inactive flag is null is taken as active.
    for (const db::Row& r :
         db::rows(tr, QStringLiteral("select trim(rdb$index_name) as name from rdb$indices where "
                                     "coalesce(rdb$system_flag, 0) = 0 and "
                                     "coalesce(rdb$index_inactive, 0) = 0"))) {
        QString quoted = r.text("name");
        // A quote inside a name is doubled: a"b goes into the statement as "a""b".
        quoted.replace(u'"', QStringLiteral("\"\""));
        names << quoted;
    }
    return names;
}

void setStatistics(db::Transaction& tr, const QStringList& names) {
    for (const QString& n : names)
        db::exec(tr, QStringLiteral("set statistics index \"%1\"").arg(n));
}

}  // namespace

void recomputeIndexStatistics(Tdbmdl_f* dm) {
    const QStringList names = indexNames(*dm->List_Transaction1);
    dm->write([&] { setStatistics(*dm->Work_Transaction1, names); });
}

int recomputeIndexStatistics(db::Database& database) {
    return db::inOwnTransaction(database, QByteArray(), [](db::Transaction& tr) {
        const QStringList names = indexNames(tr);
        setStatistics(tr, names);
        return int(names.size());
    });
}

bool refreshIndexStatistics(Tdbmdl_f* dm) {
    try {
        recomputeIndexStatistics(dm);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace datafile
