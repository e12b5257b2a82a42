#pragma once
// The frame of the find dialogs (customers, products, employees, books, cash-book items): the
// bar's buttons, which Enter never presses (it searches in the text and chooses in the list), the
// wiring of 모두, 찾기, 선택 and 닫기, and the list shown with its first row current.

#include <QString>
#include <functional>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class GridView;
}

namespace finddialog {

// A button of the bar, named for the tests and shortcuts.
QPushButton* button(QWidget* dialog, const char* name, const QString& caption);

struct Controls {
    QLineEdit* text = nullptr;
    ui::GridView* grid = nullptr;
    QPushButton *all = nullptr, *find = nullptr, *choose = nullptr, *close = nullptr;
};
struct Actions {
    std::function<void()> listAll, search, choose;
};
// 모두 lists all; 찾기 and Enter in the text search; 선택, a click on a row and Enter in the list
// choose; 닫기 closes the dialog.
void wire(QDialog* dialog, const Controls& c, const Actions& a);

// After the list was filled: its first shown row current, and the list focused.
void showFirst(ui::GridView* grid);

}  // namespace finddialog
