#pragma once
// What the two data-removing dialogs share: the check boxes of the history groups, the notes
// under them and the run of the work with the progress window.

#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace erasedialog {

// A check box with its component name and caption, unchecked.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption);

// The five history groups, in the order of the dialogs: deals, cash book, invoices, orders,
// estimates.
struct HistoryBoxes {
    QCheckBox* deal;
    QCheckBox* expense;
    QCheckBox* tax;
    QCheckBox* order;
    QCheckBox* estimate;
};
HistoryBoxes addHistoryBoxes(QGroupBox* group);

// The notes under the boxes, "[주의]" first in red.
QWidget* notes(QWidget* parent, const QStringList& lines);

// The progress window over the main window for the length of a run: made and shown at once,
// closed and freed however the run ends.
class ProgressScope {
  public:
    explicit ProgressScope(int maxSteps);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    // One step done; the window repaints so that the user sees the work move.
    void step();
};

}  // namespace erasedialog
