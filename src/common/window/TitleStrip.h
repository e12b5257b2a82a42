#pragma once
// The title strip of the stock, daily and status windows: the window's name in 굴림 12 point bold,
// and text-only buttons that run the window's actions.

#include <QString>

class QAction;
class QLabel;
class QToolButton;
class QWidget;

namespace titlestrip {

// A label named "lab_title".
QLabel* titleLabel(const QString& text, QWidget* parent);
// A button showing `action`'s caption and running it, at least 60 pixels wide, named `name`.
QToolButton* actionButton(QWidget* parent, QAction* action, const char* name);

}  // namespace titlestrip
