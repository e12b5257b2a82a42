#pragma once
// Cells of a grid column whose group rows carry a sum: a sum below zero is drawn in red, as the
// footer draws the total. Record cells are drawn as the grid draws them.

#include <QColor>
#include <QStyledItemDelegate>
#include <optional>

namespace ui {
class GridView;
}

namespace books {

class GroupSumDelegate : public QStyledItemDelegate {
  public:
    GroupSumDelegate(ui::GridView* grid, QObject* parent);
    // Red for a group row's summary below zero in this cell; nothing for any other cell.
    std::optional<QColor> groupTextColor(const QModelIndex& index) const;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    ui::GridView* grid_;
};

}  // namespace books
