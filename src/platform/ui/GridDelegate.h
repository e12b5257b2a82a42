#pragma once
// The editors of a grid's editable cells. The delegate makes the editor a column asks for (named
// "editor_" + the column name), fills it from the record, and hands the keys that end an edit
// (Enter, Tab, Escape) and a focus leaving the editor to the GridView, which commits, refuses or
// moves on.

#include <QStyledItemDelegate>

#include "platform/ui/CellEditor.h"

namespace ui {

class GridView;

class GridDelegate : public QStyledItemDelegate {
  public:
    explicit GridDelegate(GridView* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // Puts what the editor holds into its record; the data refuses what the column cannot take.
    EditResult commit(QWidget* editor) const;
    // Empties the editor so that the key that started the edit replaces the old value.
    static void clearForTyping(QWidget* editor);
    // The record and column an editor belongs to.
    static int recordOf(const QWidget* editor);
    static int columnOf(const QWidget* editor);

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    GridView* grid_;
};

}  // namespace ui
