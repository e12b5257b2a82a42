#include "common/data/IndexStatistics.h"

#include <QStringList>

#include "common/data/dbmdl.h"
#include "platform/db/Rows.h"

namespace datafile {

void recomputeIndexStatistics(Tdbmdl_f* dm) {
    QStringList names;
    for (const db::Row& r :
         db::rows(*dm->List_Transaction1,
                  QStringLiteral("select trim(rdb$index_name) as name from rdb$indices where "
                                 "coalesce(rdb$system_flag, 0) = 0 and "
                                 "coalesce(rdb$index_inactive, 0) = 0")))
        names << r.text("name");
    dm->write([&] {
        for (const QString& n : names) {
            QString quoted = n;
            quoted.replace(u'"', QStringLiteral("\"\""));
            db::exec(*dm->Work_Transaction1,
                     QStringLiteral("set statistics index \"%1\"").arg(quoted));
        }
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
