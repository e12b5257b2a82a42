/*
 * Presents the shown rows and the tree of group nodes as a Qt item model. An index carries its
 * row, its column and its parent's node number plus one; groupNode and record translate that back
 * into a group or a record for the other methods. Because indexes hold node numbers, a rebuilt
 * tree must be followed by reload, and appended rows must be bracketed by beginAppend and
 * endAppend. Edits of one record need only recordEdited.
 */
#include "platform/ui/GridModel.h"

#include <QBrush>
#include <QFont>
#include <algorithm>

namespace ui {

// internalId: 0 for the top level, else the parent group node + 1.

GridModel::GridModel(GridData* data, QObject* parent) : QAbstractItemModel(parent), data_(data) {}

// The reset makes views drop their old indexes, whose node numbers may mean other groups after the
// data recomputed.
void GridModel::reload() {
    beginResetModel();
    endResetModel();
}

QModelIndex GridModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= data_->columnCount() || row >= rowCount(parent))
        return {};
    // A record, or a cell outside column 0, has no rows as a parent, so the check above has
    // already turned it away and groupNode gives a real node here.
    const quintptr id = parent.isValid() ? quintptr(groupNode(parent) + 1) : 0;
    return createIndex(row, column, id);
}

QModelIndex GridModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    return indexOfGroup(int(child.internalId()) - 1);
}

// A top-level group has parent -1, which becomes id 0; a group under node 4 gets id 5. The index
// is in column 0, the one column that carries children.
QModelIndex GridModel::indexOfGroup(int node) const {
    const GroupNode& n = data_->groupNodes()[node];
    return createIndex(n.indexInParent, 0, quintptr(n.parent + 1));
}

QModelIndex GridModel::indexOfRecord(int record, int column) const {
    const auto& rows = data_->shownRows();
    // The record number is not its row: its position in the shown rows has to be searched for
    // first.
    const auto it = std::find(rows.begin(), rows.end(), record);
    if (it == rows.end()) return {};
    const int pos = int(it - rows.begin());
    // The records sit under the group of the last level that holds their position.
    const auto& nodes = data_->groupNodes();
    int leaf = -1;
    const std::vector<int>* level = &data_->topGroups();
    // Descends one grouping level per turn until a group has no subgroups. With position 7, a top
    // group covering 5 to 9 and its child covering 7 to 9, leaf ends on that child and the record
    // is its row 0. Without grouping the loop does not run and leaf stays -1.
    while (!level->empty()) {
        const auto n = std::find_if(level->begin(), level->end(), [&](int i) {
            return nodes[i].first <= pos && pos < nodes[i].first + nodes[i].count;
        });
        if (n == level->end()) return {};
        leaf = *n;
        level = &nodes[leaf].children;
    }
    return leaf < 0 ? createIndex(pos, column, quintptr(0))
                    : createIndex(pos - nodes[leaf].first, column, quintptr(leaf + 1));
}

void GridModel::recordEdited(int record) {
    const int last = data_->columnCount() - 1;
    const QModelIndex first = indexOfRecord(record, 0);
    if (!first.isValid()) return;
    // The whole row is announced because the changed-row style can alter the look of each cell in
    // it.
    emit dataChanged(first, first.siblingAtColumn(last));
    // Each enclosing group is announced as well, since its summaries may include the edited value.
    for (QModelIndex g = first.parent(); g.isValid(); g = g.parent())
        emit dataChanged(g, g.siblingAtColumn(last));
}

// Qt wants the last row inclusive: 3 records from row 10 are rows 10 to 12. The empty parent means
// the top level, so this fits an ungrouped grid, and count must be at least 1. Call it before the
// rows are appended, as Qt requires.
void GridModel::beginAppend(int first, int count) {
    beginInsertRows({}, first, first + count - 1);
}

void GridModel::endAppend() {
    endInsertRows();
}

// For a valid index, either this or record gives a number and the other gives -1. A group holds
// subgroups or records, so an empty children list means that the rows below it are records.
int GridModel::groupNode(const QModelIndex& index) const {
    if (!index.isValid()) return -1;
    const auto& nodes = data_->groupNodes();
    if (index.internalId() == 0)
        return data_->topGroups().empty() ? -1 : data_->topGroups()[index.row()];
    const GroupNode& p = nodes[index.internalId() - 1];
    return p.children.empty() ? -1 : p.children[index.row()];
}

int GridModel::record(const QModelIndex& index) const {
    if (!index.isValid()) return -1;
    if (index.internalId() == 0)
        return data_->topGroups().empty() ? data_->shownRows()[index.row()] : -1;
    const GroupNode& p = data_->groupNodes()[index.internalId() - 1];
    // Records of a group lie together in the shown rows: with first 7, row 2 is shownRows()[9].
    return p.children.empty() ? data_->shownRows()[p.first + index.row()] : -1;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return data_->topGroups().empty() ? int(data_->shownRows().size())
                                          : int(data_->topGroups().size());
    // By Qt's convention only column 0 has children; otherwise each cell of a group row would
    // repeat them.
    if (parent.column() != 0) return 0;
    const int node = groupNode(parent);
    if (node < 0) return 0;
    const GroupNode& n = data_->groupNodes()[node];
    return n.children.empty() ? n.count : int(n.children.size());
}

int GridModel::columnCount(const QModelIndex&) const {
    return data_->columnCount();
}

bool GridModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return rowCount(parent) > 0;
    return parent.column() == 0 && groupNode(parent) >= 0;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int c = index.column();
    const int node = groupNode(index);
    if (role == GroupNodeRole) return node;
    if (node >= 0) {
        if (role == RecordRole) return -1;
        // A group row shows its group summaries under their columns; the caption is drawn by
        // the view across the row.
        const auto& items = data_->groupSummaries();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].column != c) continue;
            // Several items of one column are drawn by the view across the cells before it.
            if (role == Qt::DisplayRole && GridData::itemsUnder(data_->groupSummaries(), c) > 1)
                return {};
            // A column with several summaries returns an empty display text above, but its tooltip
            // still gets the joined text here.
            if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
                return data_->groupCellText(node, c);
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        }
        return {};
    }
    const int r = record(index);
    if (r < 0) return {};
    const bool check = data_->column(c).editor == CellEditor::Check;
    switch (role) {
        case RecordRole:
            return r;
        case Qt::CheckStateRole:
            if (!check) return {};
            // Only the number 1 counts as ticked.
            return data_->number(r, c) == 1 ? Qt::Checked : Qt::Unchecked;
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            if (check) return {};  // the box says it
            return data_->displayText(r, c);
        case Qt::EditRole:
            return data_->value(r, c);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(data_->column(c).alignment);
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
        case Qt::FontRole: {
            const CellStyle* s = data_->cellStyle ? data_->cellStyle(r, c) : nullptr;
            // The cell's own style wins outright; the two are not merged. A cell style that sets
            // just a text colour therefore hides the background of the changed-row style.
            if (!s && data_->changedRowStyle && data_->isRowChanged(r)) s = data_->changedRowStyle;
            if (!s) return {};
            if (role == Qt::BackgroundRole)
                return s->background.isValid() ? QVariant(QBrush(s->background)) : QVariant();
            if (role == Qt::ForegroundRole)
                return s->textColor.isValid() ? QVariant(QBrush(s->textColor)) : QVariant();
            // With no font setting the view's own font applies. Otherwise a default QFont is built
            // and takes over the settings given.
            if (s->fontFamily.isEmpty() && s->fontPixelSize == 0 && !s->bold) return {};
            QFont f;
            if (!s->fontFamily.isEmpty()) f.setFamily(s->fontFamily);
            if (s->fontPixelSize > 0) f.setPixelSize(s->fontPixelSize);
            f.setBold(s->bold);
            return f;
        }
        default:
            return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= data_->columnCount()) return {};
    if (role == Qt::DisplayRole) return data_->column(section).caption;
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!data_->isEditable(index.column()) || record(index) < 0) return f;
    // Checkable but not editable, so the view ticks the box without asking for an editor, which
    // createEditor would refuse.
    if (data_->column(index.column()).editor == CellEditor::Check)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // A tick box is ticked in place (a click or Space); every other cell goes through its editor.
    const int r = record(index);
    if (role != Qt::CheckStateRole || r < 0 ||
        data_->column(index.column()).editor != CellEditor::Check)
        return false;
    const bool on = value.toInt() == Qt::Checked;
    const EditResult e = data_->editCell(r, index.column(), on);
    if (e.changed && !data_->showsEdits()) recordEdited(r);
    // Reports acceptance, not change, so an accepted value need not have altered the record.
    return e.accepted;
}

}  // namespace ui
