#include "common/grid/FitColumns.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QTreeView>
#include <algorithm>

#include "platform/ui/GridData.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"

namespace gridcolumns {

namespace {

// The cell's margins on both sides, and a pixel or two of air.
constexpr int kCellPadding = 16;

void widen(ui::GridView* view, const std::vector<int>& columns) {
    ui::GridData& d = view->data();
    const QFontMetrics fm = view->treeView()->fontMetrics();
    bool changed = false;
    for (const int c : columns) {
        int widest = 0;
        for (const int r : d.shownRows())
            widest = std::max(widest, fm.horizontalAdvance(d.displayText(r, c)));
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
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, view,
                     [view, columns] { widen(view, columns); });
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, view,
                     [view, columns] { widen(view, columns); });
}

}  // namespace gridcolumns
