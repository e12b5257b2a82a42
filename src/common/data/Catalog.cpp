#include "common/data/Catalog.h"

#include <QString>

#include "platform/db/Rows.h"

namespace datafile {

namespace {

bool holds(db::Transaction& tr, const char* table, const char* column, const char* name) {
    return db::scalar<qint64>(tr,
                              QStringLiteral("select count(*) from %1 where %2 = :name")
                                  .arg(QLatin1String(table), QLatin1String(column)),
                              {{QStringLiteral("name"), QString::fromLatin1(name)}})
               .value_or(0) > 0;
}

}  // namespace

bool holdsTable(db::Transaction& tr, const char* name) {
    return holds(tr, "rdb$relations", "rdb$relation_name", name);
}

bool holdsProcedure(db::Transaction& tr, const char* name) {
    return holds(tr, "rdb$procedures", "rdb$procedure_name", name);
}

}  // namespace datafile
