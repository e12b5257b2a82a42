/*
 * Fills an empty dialog from top to bottom and hands each created button back through the
 * reference in its entry. It connects no signal, so running the dialog and answering a click stay
 * with the caller.
 */
#include "masterdata/DeleteChoice.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace masterdata {

void layDeleteChoice(QDialog* dialog, const QString& head, const QStringList& notes, bool wrapNotes,
                     const std::vector<QStringList>& table,
                     const std::vector<DeleteChoiceButton>& buttons) {
    auto* v = new QVBoxLayout(dialog);
    auto* headLabel = new QLabel(head, dialog);
    QFont f = headLabel->font();
    f.setBold(true);
    headLabel->setFont(f);
    v->addWidget(headLabel);
    for (const QString& text : notes) {
        auto* note = new QLabel(text, dialog);
        note->setWordWrap(wrapNotes);
        v->addWidget(note);
    }
    auto* grid = new QGridLayout;
    for (int r = 0; r < int(table.size()); ++r)
        for (int c = 0; c < table[r].size(); ++c) {
            auto* l = new QLabel(table[r][c], dialog);
            l->setFrameShape(QFrame::Box);
            grid->addWidget(l, r, c);
        }
    v->addLayout(grid);
    auto* h = new QHBoxLayout;
    h->addStretch();
    // The entry is const, yet its reference member still lets the assignment reach the caller's
    // pointer.
    for (const DeleteChoiceButton& b : buttons) {
        b.button = new QPushButton(b.caption, dialog);
        b.button->setObjectName(QString::fromLatin1(b.name));
        // A push button in a QDialog starts as auto-default, and Enter would then press one of the
        // choices.
        b.button->setAutoDefault(false);
        h->addWidget(b.button);
    }
    v->addLayout(h);
}

}  // namespace masterdata
