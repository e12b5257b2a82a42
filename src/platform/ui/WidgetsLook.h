#pragma once
// The look every window shares without a line of its own: icons from one packaged theme (Breeze,
// read from its Qt resource file so every desktop shows the same), the function keys of a button
// in its tooltip, and read-only fields that look read-only and stay out of the Tab order.

#include <QIcon>
#include <QString>

class QAbstractButton;
class QApplication;
class QWidget;

namespace ui {

// Registers the packaged Breeze icons and makes them the icon theme, once; false when the
// resource file is missing (the program then runs without icons).
bool loadIconTheme();

// The theme icon of a common caption (등록, 수정, 삭제, 저장, 닫기, 조회, 출력, 엑셀, 찾기 and a
// few more), matched on the caption without its mnemonic and shortcut hint; a null icon otherwise.
QIcon commonIcon(const QString& caption);
// The theme icon of that name; a null icon when the theme lacks it.
QIcon themeIcon(const char* name);

// The tooltip a button shows: its own tooltip, else its caption, with its shortcut (or that of
// the action a tool button shows) in parentheses ("저장 (F5)"). Empty when it has neither.
QString shortcutToolTip(const QAbstractButton* button);

// Installs the shared look on the application: loads the icon theme and watches every widget,
// giving captioned buttons their icon and tooltip, menu entries the icon and keys of the button
// of their window with their caption (else their caption's icon), and read-only text fields their
// background and their place outside the Tab chain, also when a field turns read-only or
// editable later.
// Returns the watcher; deleting it ends the watch (a second call while it lives returns it).
QObject* installLook(QApplication& app);

// Read-only fields take the window's background in place of the edit background, and no focus
// from Tab; an editable field gets back the focus policy it had.
void applyReadOnlyLook(QWidget* field);

// Keeps a read-only field in the Tab chain (it still looks read-only): for a field filled only
// from a chooser that Enter on the field opens, the keyboard's way to that chooser.
void keepTabStop(QWidget* field);

}  // namespace ui
