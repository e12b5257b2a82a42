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

// The strip atop the status and report windows: the title framed in grey on the left, and 출력
// ("btn_prt"), 엑셀 ("btn_excel") and 닫기 ("btn_ext") on the right.
struct ReportStrip {
    QLabel* title = nullptr;
    QToolButton *print = nullptr, *excel = nullptr, *close = nullptr;
};
// Lays them out in `strip`, which becomes 34 pixels high.
ReportStrip fillReportStrip(QWidget* strip, const QString& title, QAction* print, QAction* excel,
                            QAction* close);

}  // namespace titlestrip
