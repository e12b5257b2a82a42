#pragma once
// The two widgets every window makes the same way: a push button that never becomes the dialog's
// default (Enter moves between fields in this program, it does not press a button), and the
// bold title label at a window's top.

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace ui {

QPushButton* button(QWidget* parent, const char* name, const QString& caption);
// A label named "lab_title", bold, 18 pixels high.
QLabel* titleLabel(const QString& text, QWidget* parent);

}  // namespace ui
