#pragma once
// The body of the question asked before a record that other rows name is deleted: a bold head,
// the notes, a table of what each choice does to the record and to its rows, and the choices'
// buttons at the right, none of which takes Enter.

#include <QString>
#include <QStringList>
#include <vector>

class QDialog;
class QPushButton;

namespace masterdata {

struct DeleteChoiceButton {
    QPushButton*& button;  // the dialog's own pointer, set here
    const char* name;
    QString caption;
};

void layDeleteChoice(QDialog* dialog, const QString& head, const QStringList& notes, bool wrapNotes,
                     const std::vector<QStringList>& table,
                     const std::vector<DeleteChoiceButton>& buttons);

}  // namespace masterdata
