#pragma once
// The decimals preferences (ki_sosu_su, ki_sosu_dan) as the estimate windows and prints use them.

#include <QString>

#include "deals/GoodsEntry.h"

namespace estimates {

// "0" to "3" give that many decimals; any other value gives none.
inline int decimalsOf(const QString& setting) {
    bool ok = false;
    const int d = setting.trimmed().toInt(&ok);
    return ok && d >= 0 && d <= 3 ? d : 0;
}

using deals::numberColumn;

}  // namespace estimates
