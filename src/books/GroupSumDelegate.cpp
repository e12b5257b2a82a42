/*
 * Turns the text of group row sums red when they are below zero. For each cell drawn,
 * initStyleOption lets the base class fill the style, then asks groupTextColor, which finds the
 * group's sums in the grid's data; without a colour the base style stands.
 */
#include "books/GroupSumDelegate.h"

#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"

namespace books {

GroupSumDelegate::GroupSumDelegate(ui::GridView* grid, QObject* parent)
    : QStyledItemDelegate(parent), grid_(grid) {}

std::optional<QColor> GroupSumDelegate::groupTextColor(const QModelIndex& index) const {
    const int node = index.data(ui::GridModel::GroupNodeRole).toInt();
    if (node < 0) return std::nullopt;
    const ui::GridData& d = grid_->data();
    if (node >= int(d.groupNodes().size())) return std::nullopt;
    const auto& items = d.groupSummaries();
    // Sums pair with their definitions by position, so the loop stops at the shorter list.
    const auto& values = d.groupNodes()[size_t(node)].summaries;
    for (size_t i = 0; i < items.size() && i < values.size(); ++i)
        if (items[i].column == index.column() && items[i].redWhenNegative && values[i] < 0)
            return QColor(Qt::red);
    return std::nullopt;
}

void GroupSumDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (const auto c = groupTextColor(index)) {
        option->palette.setColor(QPalette::Text, *c);
        // Without this a selected group row would lose the red.
        option->palette.setColor(QPalette::HighlightedText, *c);
    }
}

}  // namespace books
