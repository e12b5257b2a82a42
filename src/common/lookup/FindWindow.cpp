/*
 * Builds the parts find dialogs share: a bar with search text and buttons, the list below it and
 * the first show. A derived window has to add its bar before setSearchText or chooseNewRecord is
 * called, because addSearchText creates the edt_find they write to. A text set before the dialog
 * is shown is already in place when the first showEvent runs FormShow.
 */
#include "common/lookup/FindWindow.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "common/grid/GridColumns.h"
#include "common/lookup/FindDialog.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Widgets.h"

namespace lookup {

namespace {

struct BarButton {
    // Refers to the window's own pointer, so addButtons sets the member itself and not a copy.
    QPushButton*& into;
    const char* name;
    QString caption;
};

// Makes the buttons, named for the tests and shortcuts, at the end of `bar` in the order given.
void addButtons(QWidget* dialog, QBoxLayout* bar, std::initializer_list<BarButton> buttons) {
    for (const BarButton& b : buttons) {
        b.into = finddialog::button(dialog, b.name, b.caption);
        bar->addWidget(b.into);
    }
}

}  // namespace

FindWindow::FindWindow(QWidget* parent) : QDialog(parent) {}

void FindWindow::setSearchText(const QString& text) {
    edt_find->setText(text);
}

void FindWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog hidden and shown again gets another show event; the flag keeps FormShow from
    // running a second time.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

QComboBox* FindWindow::addSearchText(QBoxLayout* bar, const QStringList& fields) {
    edt_find = new QLineEdit(this);
    edt_find->setObjectName(QStringLiteral("edt_find"));
    // However many buttons share its row, the field keeps room for what is typed into it.
    ui::keepSearchFieldReadable(edt_find);
    bar->addWidget(edt_find, 1);
    // Without fields no combo is made, and addLookupBar passes this null on to its caller.
    if (fields.isEmpty()) return nullptr;
    auto* field = new QComboBox(this);
    field->setObjectName(QStringLiteral("cmb_find"));
    field->addItems(fields);
    bar->addWidget(field);
    return field;
}

QComboBox* FindWindow::addLookupBar(QBoxLayout* column, const QStringList& fields,
                                    const BarButtons& into) {
    auto* bar = new QHBoxLayout;
    QComboBox* field = addSearchText(bar, fields);
    addButtons(this, bar,
               {{into.all, "btn_all", QStringLiteral("모두")},
                {into.find, "btn_find", QStringLiteral("찾기")},
                {into.choose, "btn_choice", QStringLiteral("선택")},
                {into.close, "btn_ext", QStringLiteral("닫기")}});
    column->addLayout(bar);
    return field;
}

void FindWindow::addNewRecordBar(QBoxLayout* column, const QStringList& fields,
                                 const NewRecordBar& b) {
    auto* bar = new QHBoxLayout;
    // The buttons go in by two calls because the search text stands between 모두 and the rest, and
    // each call appends to the end of the bar.
    addButtons(this, bar, {{b.all, "acFindAll", QStringLiteral("모두")}});
    b.field = addSearchText(bar, fields);
    addButtons(this, bar,
               {{b.find, "acFiindPart", QStringLiteral("찾기")},
                {b.choose, "acChoice", QStringLiteral("선택")},
                {b.add, "acNew", QStringLiteral("신규")},
                {b.close, "acExit", QStringLiteral("닫기")}});
    column->addLayout(bar);
}

void FindWindow::chooseNewRecord(const QString& entryWindow, const QString& caption,
                                 ui::GridView* grid, int keyColumn,
                                 const std::function<void()>& listAll,
                                 const std::function<void()>& choose) {
    const int saved = runNewRecord(entryWindow, caption, this);
    // The list is read whole next, so a text left from an earlier search would no longer describe
    // it.
    edt_find->clear();
    listAll();
    // Nothing saved (0) and a saved record that is not among the listed rows both give a negative
    // rec; the picker then stays open on the full list.
    const int rec = saved == 0 ? -1 : grid->data().findRecord(keyColumn, saved);
    if (rec < 0) return;
    // The choose callback is given no record, so the new one's row is made current before it runs.
    grid->focusRecord(rec);
    choose();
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
