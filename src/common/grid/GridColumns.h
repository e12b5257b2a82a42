#pragma once
// The columns list windows build their grids from: shown text columns with their caption and
// width, and the hidden columns that carry a row's key and states, kept out of the column menu.
// And the grid pop-up of the layout file ("셋팅저장", "원래대로"), and Enter on a row.

#include <QString>
#include <functional>

class QMenu;
class QWidget;

namespace ui {
class GridData;
class GridView;
}  // namespace ui

namespace gridcolumns {

int shown(ui::GridData& grid, const char* name, const QString& caption, int width);
// A hidden key: a number, not offered for customisation.
int hiddenKey(ui::GridData& grid, const char* name);
// A hidden text (a state letter).
int hiddenText(ui::GridData& grid, const char* name);

// The grid's pop-up menu "Popup_grid1" with the two layout-file commands of the grid's file.
QMenu* layoutMenu(QWidget* parent, ui::GridView* view, const QString& layoutName);

// Runs act when Enter or Return is pressed on the grid's rows (a picker's choice), instead of
// moving to the next row.
void onEnter(ui::GridView* view, std::function<void()> act);

}  // namespace gridcolumns
