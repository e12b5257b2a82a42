#pragma once
// The widgets every window makes the same way: a push button that never becomes the dialog's
// default (Enter moves between fields in this program, it does not press a button), the bold
// title label at a window's top, and a drop-down arrow and a named entry of its menu.

#include <QString>

class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace ui {

QPushButton* button(QWidget* parent, const char* name, const QString& caption);
// A line edit named so that tests find it; maxLength 0 leaves its length free.
QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength = 0);
// A label named "lab_title", bold, 18 pixels high.
QLabel* titleLabel(const QString& text, QWidget* parent);
// The button column of a management window, added to `row`: 등록 (F2, named `addName`), 수정
// (F3), 삭제 (F4), and Help (F1) at its foot.
struct RecordButtons {
    QPushButton *add = nullptr, *edit = nullptr, *remove = nullptr, *help = nullptr;
};
RecordButtons recordButtons(QWidget* parent, QBoxLayout* row, const char* addName);
// A drop-down arrow that opens its own menu (arrow->menu()) at a click.
QToolButton* dropDownArrow(QWidget* parent, const char* name);
// An entry added to the menu, named so that tests and shortcuts find it.
QAction* menuAction(QMenu* menu, const char* name, const QString& caption);

// Keeps a finder's search field wide enough for ten Korean syllables: beside a row of buttons in
// a small dialog the layout otherwise left it some 20 pixels. The dialog widens where needed.
void keepSearchFieldReadable(QLineEdit* edit);

// Sets the program's title ("Quorvan v" and the version), which dialogs and message boxes take
// as their caption through QApplication::applicationDisplayName(). It is kept as the
// application's name: a display name set of its own is appended by the window system to every
// caption that does not end with it, so the main window's "title - tab" showed the title twice.
void setProgramTitle(const QString& title);

}  // namespace ui
