// How an edit of a grid ends and what it leaves measured, where the cursor goes in a grid typed
// into as a spreadsheet, and a record brought into sight.

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QTreeView>
#include <QVariant>
#include <functional>

#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

namespace ui {

namespace {
// Set on an editor once its edit has ended, so that the focus leaving it as it closes ends
// nothing a second time.
const char* const kEditEnded = "gridEditEnded";
}  // namespace

void GridView::markEditEnded(QWidget* editor) {
    if (editor) editor->setProperty(kEditEnded, true);
}

bool GridView::endEdit(QWidget* editor, EditEnd how) {
    if (!editor || editor->property(kEditEnded).toBool()) return true;
    editor->setProperty(kEditEnded, true);
    if (editor_ == editor) editor_ = nullptr;
    const EditResult r = how == EditEnd::Revert ? EditResult() : delegate_->commit(editor);
    // Only the tree that opened the editor closes it.
    GridDelegate* owner = inFrozenTree(editor) ? frozenDelegate_ : delegate_;
    emit owner->closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (how != EditEnd::Stay) treeView()->setFocus();
    if (!r.accepted) {
        // The cursor stays on the refused cell, which shows its old value again.
        information(r.message);
        return false;
    }
    if (how == EditEnd::Down)
        moveDown();
    else if (how == EditEnd::Next || how == EditEnd::Previous)
        moveAcross(how == EditEnd::Next);
    return true;
}

bool GridView::commitEdit() {
    return !editor_ || endEdit(editor_, EditEnd::Stay);
}

void GridView::showEdited(int record) {
    model_->recordEdited(record);
    // The edited figure is measured as an appended row's would be: a column too narrow for it
    // widens now, not at the next sort or read.
    keepTextsWhole(0, record);
}

QModelIndex GridView::nextRecord(const QModelIndex& from, bool down) const {
    QModelIndex i = from;
    do {
        i = down ? treeView()->indexBelow(i) : treeView()->indexAbove(i);
    } while (i.isValid() && model_->record(i) < 0);
    return i;
}

std::vector<int> GridView::editableColumnsInVisualOrder() const {
    std::vector<int> cols;
    for (int v = 0; v < treeView()->header()->count(); ++v) {
        const int c = treeView()->header()->logicalIndex(v);
        if (!treeView()->header()->isSectionHidden(c) && data_.isEditable(c)) cols.push_back(c);
    }
    return cols;
}

// Enter moves down the column, as in a spreadsheet; after a run of Tabs along a row it goes to
// the next row in the column where the run began, so that rows are typed as Tab, Tab, Enter.
// On the last row it stays.
void GridView::moveDown() {
    const QModelIndex cur = treeView()->currentIndex();
    if (!cur.isValid()) return;
    const int column = tabAt_.isValid() && tabAt_ == cur ? tabStart_ : cur.column();
    tabAt_ = QPersistentModelIndex();
    const QModelIndex next = nextRecord(cur, true);
    if (next.isValid()) treeView()->setCurrentIndex(next.siblingAtColumn(column));
}

// Tab moves to the next editable cell of the row, then to the first editable cell of the next
// row; Shift+Tab goes back the same way. Read-only and hidden columns are passed over.
void GridView::moveAcross(bool forward) {
    const std::vector<int> cols = editableColumnsInVisualOrder();
    const QModelIndex cur = treeView()->currentIndex();
    if (cols.empty() || !cur.isValid()) return;
    if (!tabAt_.isValid() || tabAt_ != cur) tabStart_ = cur.column();
    QModelIndex target;
    if (model_->record(cur) >= 0) {
        const int v = treeView()->header()->visualIndex(cur.column());
        if (forward) {
            for (int c : cols)
                if (treeView()->header()->visualIndex(c) > v) {
                    target = cur.siblingAtColumn(c);
                    break;
                }
        } else {
            for (auto it = cols.rbegin(); it != cols.rend(); ++it)
                if (treeView()->header()->visualIndex(*it) < v) {
                    target = cur.siblingAtColumn(*it);
                    break;
                }
        }
    }
    if (!target.isValid()) {
        const QModelIndex row = nextRecord(cur, forward);
        if (!row.isValid()) return;
        target = row.siblingAtColumn(forward ? cols.front() : cols.back());
        tabStart_ = target.column();
    }
    treeView()->setCurrentIndex(target);
    tabAt_ = target;
}

void GridView::focusRecord(int record) {
    GridModel* m = model();
    std::function<QModelIndex(const QModelIndex&)> search = [&](const QModelIndex& parent) {
        for (int i = 0; i < m->rowCount(parent); ++i) {
            const QModelIndex ix = m->index(i, 0, parent);
            if (m->record(ix) == record) return ix;
            if (m->hasChildren(ix)) {
                const QModelIndex found = search(ix);
                if (found.isValid()) return found;
            }
        }
        return QModelIndex();
    };
    const QModelIndex ix = search(QModelIndex());
    if (!ix.isValid()) return;
    QTreeView* tv = treeView();
    tv->clearSelection();
    tv->setCurrentIndex(ix);
    tv->scrollTo(ix);
}

}  // namespace ui
