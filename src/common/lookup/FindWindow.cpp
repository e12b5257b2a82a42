#include "common/lookup/FindWindow.h"

#include <QBoxLayout>
#include <QLineEdit>

#include "common/grid/GridColumns.h"
#include "platform/ui/GridView.h"

namespace lookup {

FindWindow::FindWindow(QWidget* parent) : QDialog(parent) {}

void FindWindow::setSearchText(const QString& text) {
    edt_find->setText(text);
}

void FindWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void FindWindow::addList(QBoxLayout* column, ui::GridView* grid, const QString& layoutName) {
    grid->setShowIndicator(true);
    grid->setShowGroupByBox(false);
    grid->setShowFooter(false);
    grid->applyArrangement();
    column->addWidget(grid, 1);
    gridcolumns::layoutMenu(this, grid, layoutName);
}

}  // namespace lookup
