#pragma once
// The title strip the report and status windows open with: the window's title in its framed
// label, and buttons that each show one action by its text.

class QAction;
class QLabel;
class QString;
class QToolButton;
class QWidget;

namespace titlestrip {

// The title in bold 12-point 굴림 on grey between two dark blue bars, named lab_title.
QLabel* titleLabel(const QString& title, QWidget* parent);

// A text-only button at least 60 pixels wide that shows and triggers the action.
QToolButton* stripButton(QWidget* parent, QAction* action, const char* name);

}  // namespace titlestrip
