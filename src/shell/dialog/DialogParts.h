#pragma once
// The parts the shell's small dialogs are built of: the heading above their contents and the
// push buttons of their button rows.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace dialogparts {

// The dialog's heading in bold, 16 pixels high.
QLabel* heading(const QString& text, QWidget* parent);

// A push button with its component name that Enter does not press.
QPushButton* button(QWidget* parent, const char* name, const QString& caption);

// The widget w with its component name, for forms that build each widget in one expression.
template <typename T>
T* named(T* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace dialogparts
