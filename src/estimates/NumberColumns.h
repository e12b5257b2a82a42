#pragma once
// The decimals preferences (ki_sosu_su, ki_sosu_dan) as the estimate windows and prints use them.

#include <QString>

#include "platform/ui/GridData.h"

namespace estimates {

// "0" to "3" give that many decimals; any other value gives none.
inline int decimalsOf(const QString& setting) {
    bool ok = false;
    const int d = setting.trimmed().toInt(&ok);
    return ok && d >= 0 && d <= 3 ? d : 0;
}

// A right-aligned number column of the grid with that many decimals.
inline void numberColumn(ui::GridData& g, int c, int decimals) {
    g.column(c).numeric = true;
    g.column(c).alignment = Qt::AlignRight | Qt::AlignVCenter;
    g.column(c).format =
        ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(decimals), decimals);
}

}  // namespace estimates
