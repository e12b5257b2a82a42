#pragma once
// The period bar of a list window: the shared period box with 조회 beside it, kept to the left
// of their row.

class PeriodShortcutPanel;
class QHBoxLayout;
class QPushButton;
class QWidget;

struct PeriodStrip {
    PeriodShortcutPanel* period = nullptr;
    QPushButton* view = nullptr;  // named "btn_view"
};

// Adds the period box, 조회 and a stretch after them to the end of `row`.
PeriodStrip addPeriodStrip(QWidget* window, QHBoxLayout* row);
