#include "common/grid/FitColumns.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QTreeView>
#include <algorithm>
#include <memory>

#include "platform/ui/GridData.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"

namespace gridcolumns {

namespace {

// The cell's margins on both sides, and a pixel or two of air.
constexpr int kCellPadding = 16;

// Widens the columns to the records from `from` on: a listing read in parts measures each part
// once, not every row again at each part.
void widen(ui::GridView* view, const std::vector<int>& columns, int from) {
    ui::GridData& d = view->data();
    const QFontMetrics fm = view->treeView()->fontMetrics();
    bool changed = false;
    for (const int c : columns) {
        int widest = 0;
        for (const int r : d.shownRows())
            if (r >= from) widest = std::max(widest, fm.horizontalAdvance(d.displayText(r, c)));
        const int needed = widest + kCellPadding;
        if (needed > d.arrangement().widths[c]) {
            d.setColumnWidth(c, needed);
            changed = true;
        }
    }
    if (changed) view->applyArrangement();
}

}  // namespace

void fitToTexts(ui::GridView* view, const std::vector<int>& columns) {
    // The records measured so far; a new listing starts again from its first record.
    auto measured = std::make_shared<int>(0);
    auto widenNew = [view, columns, measured] {
        widen(view, columns, *measured);
        *measured = view->data().recordCount();
    };
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, view, [measured, widenNew] {
        *measured = 0;
        widenNew();
    });
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, view, widenNew);
}

}  // namespace gridcolumns
