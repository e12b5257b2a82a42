#pragma once
// The navigator under an editable grid: first, previous, next and last record, and [+] to add an
// empty record at the end and [-] to remove the current one, for grids whose rows the user may
// add and remove before they are saved (the spreadsheet imports).

#include <QWidget>

class QPushButton;

namespace ui {

class GridView;

class GridNavigator : public QWidget {
    Q_OBJECT
  public:
    explicit GridNavigator(GridView* grid, QWidget* parent = nullptr);

    QPushButton *btn_first, *btn_prior, *btn_next, *btn_last, *btn_insert, *btn_delete;

    // Adds an empty record at the end and makes it current; returns it.
    int appendRow();
    // Removes the current record; false when no record is current.
    bool deleteRow();

  private:
    void move(int step);  // -2 first, -1 prior, 1 next, 2 last
    GridView* grid_;
};

}  // namespace ui
