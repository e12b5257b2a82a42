#pragma once
// The period every report statement reads, bound as :startdate and :enddate.

#include "platform/db/Rows.h"

namespace reports {

inline db::Params periodBinds(const QString& start, const QString& end) {
    return {{QStringLiteral("startdate"), start}, {QStringLiteral("enddate"), end}};
}

}  // namespace reports
