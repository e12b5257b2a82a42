#pragma once
// What the two data-removing dialogs share: the check boxes of the history groups and the
// notes under them.

#include <QCheckBox>
#include <QString>
#include <QStringList>

class QGroupBox;
class QWidget;

namespace erasedialog {

// A check box with its component name and caption, unchecked.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption);

// The five history groups, in the order of the dialogs: deals, cash book, invoices, orders,
// estimates.
struct HistoryBoxes {
    QCheckBox* deal = nullptr;
    QCheckBox* expense = nullptr;
    QCheckBox* tax = nullptr;
    QCheckBox* order = nullptr;
    QCheckBox* estimate = nullptr;
};
HistoryBoxes addHistoryBoxes(QGroupBox* group);

// The checked boxes into the history fields of a group choice (initialisation or deletion).
template <class Groups>
void readHistory(const HistoryBoxes& boxes, Groups& groups) {
    groups.deal = boxes.deal->isChecked();
    groups.expense = boxes.expense->isChecked();
    groups.tax = boxes.tax->isChecked();
    groups.order = boxes.order->isChecked();
    groups.estimate = boxes.estimate->isChecked();
}

// The notes under the boxes, "[주의]" first in red.
QWidget* notes(QWidget* parent, const QStringList& lines);

}  // namespace erasedialog
