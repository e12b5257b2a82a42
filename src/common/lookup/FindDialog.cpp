/*
 * Makes the buttons of a find dialog, ties them, the search text and the list to the caller's
 * actions, and readies the list after a fill. The connections made here have the dialog as
 * context, so they end with it.
 */
#include "common/lookup/FindDialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "common/grid/GridColumns.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"

namespace finddialog {

QPushButton* button(QWidget* dialog, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, dialog);
    b->setObjectName(QString::fromLatin1(name));
    // Buttons in a QDialog are auto-default; left so, Enter in the text would press one of them
    // besides searching.
    b->setAutoDefault(false);
    return b;
}

void wire(QDialog* dialog, const Controls& c, const Actions& a) {
    // A choice accepts the dialog; the second press of a double click that still reaches it
    // would hand the caller its record again.
    const auto choose = [dialog, choose = a.choose] {
        // The result turns Accepted only once a choice went through, so a choice that left the
        // dialog open can be repeated.
        if (dialog->result() != QDialog::Accepted) choose();
    };
    QObject::connect(c.all, &QPushButton::clicked, dialog, a.listAll);
    QObject::connect(c.find, &QPushButton::clicked, dialog, a.search);
    QObject::connect(c.text, &QLineEdit::returnPressed, dialog, a.search);
    QObject::connect(c.choose, &QPushButton::clicked, dialog, choose);
    QObject::connect(c.close, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(c.grid->treeView(), &QTreeView::clicked, dialog, choose);
    gridcolumns::onEnter(c.grid, choose);
}

void showFirst(ui::GridView* grid) {
    QTreeView* tv = grid->treeView();
    // An empty list has no row to make current, but it still takes the focus.
    if (!grid->data().shownRows().empty()) tv->setCurrentIndex(grid->model()->index(0, 0));
    tv->setFocus();
}

}  // namespace finddialog
