/*
 * Appends a visible numeric column to the grid and returns its index for the caller.
 */
#include "books/WonColumn.h"

#include "common/grid/GridColumns.h"
#include "platform/ui/GridData.h"
#include "shell/main/main.h"

namespace books {

int wonColumn(ui::GridData& g, const char* name, const QString& caption, int width) {
    const int c = gridcolumns::shown(g, name, caption, width);
    g.column(c).numeric = true;
    g.column(c).alignment = Qt::AlignRight | Qt::AlignVCenter;
    // main_f may be null here; the column then takes a fixed format of 0 places.
    g.column(c).format =
        main_f ? main_f->format_0 : ui::NumberFormat::fixed(QStringLiteral("format_0"), 0);
    return c;
}

}  // namespace books
