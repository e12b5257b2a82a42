/*
 * Runs the life of a bulk-edit dialog around a grid that a derived window builds and hands over
 * through setGrid. The first show restores the layout and calls the derived fill; the finish
 * button commits the open cell, passes the changed records to the derived check and save, and
 * closes only after a successful write. Records are grid record numbers throughout, while a
 * Problem counts within the list that was checked. The grid's changed-row marks decide both what
 * is saved and whether closing asks first.
 */
#include "masterdata/BulkEditWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "common/grid/GridColumns.h"
#include "common/grid/GridLayout.h"
#include "common/program/ProgramState.h"
#include "common/rights/WorkRights.h"
#include "platform/db/DbError.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

namespace bulkedit {
// Without a main window the format is built here: "2" gives format_2 with two decimals, while "5"
// or an empty text gives format_0 with none.
ui::NumberFormat decimalsFormat(const QString& decimals) {
    if (main_f) return main_f->decimalsFormat(decimals);
    const QString d = decimals.trimmed();
    const int n = d == u"1" ? 1 : d == u"2" ? 2 : d == u"3" ? 3 : 0;
    return ui::NumberFormat::fixed(QStringLiteral("format_%1").arg(n), n);
}
}  // namespace bulkedit

// Builds only the heading and the buttons. There is no grid yet, so a derived constructor must
// call setGrid before it uses data() or a column builder.
BulkEditWindow::BulkEditWindow(QWidget* parent, const QString& heading, const QString& layoutName,
                               const QString& extCaption)
    : QDialog(parent), layoutName_(layoutName) {
    setWindowTitle(QApplication::applicationDisplayName());
    resize(1000, 640);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lab_title = ui::titleLabel(heading, this);
    top->addWidget(lab_title);
    top->addStretch();
    ac_ext = new QPushButton(extCaption, this);
    ac_ext->setObjectName(QStringLiteral("ac_ext"));
    ac_close = new QPushButton(QStringLiteral("취소닫기"), this);
    ac_close->setObjectName(QStringLiteral("ac_close"));
    for (QPushButton* b : {ac_ext, ac_close}) {
        // Push buttons in a dialog are auto-default, so Enter could otherwise press one of them
        // and finish or close the window in the middle of typing.
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    root->addLayout(top);
    connect(ac_ext, &QPushButton::clicked, this, &BulkEditWindow::ac_extExecute);
    // reject is virtual, so the button reaches the override below and its question about unsaved
    // edits.
    connect(ac_close, &QPushButton::clicked, this, &QDialog::reject);
    checkedStyle_ = main_f
                        ? main_f->GridStyleChecked
                        : ui::CellStyle{QStringLiteral("GridStyleChecked"), QColor(224, 235, 248)};
}

// Needs the grid from setGrid; there is no null test here.
ui::GridData& BulkEditWindow::data() const {
    return grid_->data();
}

void BulkEditWindow::setGrid(ui::GridView* grid) {
    grid_ = grid;
    // The cast relies on the constructor having made a vertical layout. The stretch of 1 gives the
    // grid all the spare height.
    static_cast<QVBoxLayout*>(layout())->addWidget(grid, 1);
    grid->setShowGroupByBox(true);
    grid->setShowFooter(true);
    grid->setShowFilterRow(true);
    // The grid gets the address of the style, which is why it is a member and not a local value.
    grid->data().changedRowStyle = &checkedStyle_;
    gridcolumns::layoutMenu(this, grid, layoutName_);
}

int BulkEditWindow::band(const char* name, const QString& caption) {
    return data().addBand({QString::fromLatin1(name), caption});
}

// The column goes into band 0, so the window has to add its first band before calling this.
// setFlagColumn makes it the grid's changed-row tick.
int BulkEditWindow::flagColumn(const QString& prefix) {
    ui::GridColumn c{prefix + QStringLiteral("CHOICE"), QString(), true};
    c.editor = ui::CellEditor::Check;
    c.width = 20;
    c.band = 0;
    c.alignment = Qt::AlignCenter;
    const int col = data().addColumn(c);
    data().setFlagColumn(col);
    return col;
}

// Hidden and closed to customising: it only carries a number that the code reads back from the
// record.
int BulkEditWindow::keyColumn(const QString& name) {
    ui::GridColumn c{name, QStringLiteral("번호"), true};
    c.visible = false;
    c.customisable = false;
    return data().addColumn(c);
}

// Remembers the column so that dropDeletedRow can find a record by its key. A window that uses
// only keyColumn leaves rowKey_ at -1, and then no record is found.
int BulkEditWindow::rowKeyColumn(const QString& name) {
    rowKey_ = keyColumn(name);
    return rowKey_;
}

int BulkEditWindow::textColumn(const QString& name, const QString& caption, int band, int width,
                               bool editable) {
    ui::GridColumn c{name, caption};
    c.band = band;
    c.width = width;
    c.editor = editable ? ui::CellEditor::Text : ui::CellEditor::None;
    return data().addColumn(c);
}

int BulkEditWindow::listColumn(const QString& name, const QString& caption, int band, int width,
                               const QStringList& captions, const QStringList& letters) {
    ui::GridColumn c{name, caption};
    c.band = band;
    c.width = width;
    c.editor = ui::CellEditor::List;
    // The item keeps its letter: two equal captions stay two choices.
    for (int i = 0; i < captions.size() && i < letters.size(); ++i)
        c.listItems.push_back({captions[i], letters[i]});
    return data().addColumn(c);
}

int BulkEditWindow::numberColumn(const QString& name, const QString& caption, int band, int width,
                                 const ui::NumberFormat& format) {
    ui::GridColumn c{name, caption, true};
    c.band = band;
    c.width = width;
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.format = format;
    // The format picks the editor: two decimals give the Number editor, none the Money editor.
    c.editor = format.maxDecimals > 0 ? ui::CellEditor::Number : ui::CellEditor::Money;
    return data().addColumn(c);
}

// A cleared cell reads as NaN, which must not reach the update or any sum.
double BulkEditWindow::numberOf(int record, int column) const {
    const double d = data().number(record, column);
    return std::isnan(d) ? 0 : d;
}

const QString& BulkEditWindow::textOf(int record, int column) const {
    return data().text(record, column);
}

void BulkEditWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Show events come again when a hidden window reappears. Filling a second time would read the
    // rows anew over the user's edits.
    if (shown_) return;
    shown_ = true;
    // Static, so the style handed over outlives this call when there is no main window.
    static const ui::CellStyle plain;
    gridlayout::restoreAtShow(grid_, layoutName_, main_f ? main_f->EditedGrid : plain);
    // The error is handled here because an exception must not leave a Qt event handler. The window
    // stays open.
    try {
        fill();
    } catch (const db::DbError& err) {
        ui::error(err.userText(), err.details());
    }
}

// The filter is cleared only when it hides the record, so a user whose row is in view keeps it.
// The refresh must come before the focus, since the record needs a shown row to land on.
void BulkEditWindow::focusRecordEvenIfFiltered(int record) {
    const auto& shown = data().shownRows();
    if (std::find(shown.begin(), shown.end(), record) == shown.end()) {
        data().clearFilter();
        data().refresh();
    }
    grid_->focusRecord(record);
    grid_->treeView()->setFocus();
}

void BulkEditWindow::dropDeletedRow(const data::StaleRecord& stale) {
    // Without a key column or a matching record there is no tick to remove, and the user gets only
    // the message.
    const int record = rowKey_ >= 0 ? data().findRecord(rowKey_, stale.no()) : -1;
    if (record < 0) {
        ui::information(stale.message());
        return;
    }
    // Left ticked, the row would refuse every later save of the others.
    data().clearRowChanged(record);
    // The snapshot of the deleted row goes together with its tick.
    asLoaded_.erase(stale.no());
    data().refresh();
    ui::information(stale.message() +
                    QStringLiteral("\n그 행은 저장하지 않도록 선택을 풀었습니다. 다른 행의 고친 "
                                   "내용은 그대로 있으니 다시 저장하십시오."));
}

void BulkEditWindow::ac_extExecute() {
    // A bulk edit changes rows that exist: the edit right, asked before anything is written.
    if (!workrights::mayEdit()) return;
    // Must come before the changed rows are read, so that the cell still being typed is part of
    // the save. If its text is not accepted, nothing is checked or written.
    if (!grid_->commitEdit()) return;
    const std::vector<int> records = data().changedRows();
    if (const auto problem = check(records)) {
        ui::information(problem->message);
        // The problem's row is a position in records: with records 4, 9 and 12, row 1 means grid
        // record 9.
        focusRecordEvenIfFiltered(records[problem->row]);
        return;
    }
    try {
        save(records);
    } catch (const data::StaleRecord& stale) {
        // Another user changed or deleted a ticked row since the grid was read: nothing is
        // written, and the edits stay unless the user asks for the rows as now stored.
        if (stale.deleted())
            dropDeletedRow(stale);
        else if (ui::confirm(data::reloadQuestion(stale.message())))
            fill();
        return;
    } catch (const db::DbError& err) {
        ui::error(bulkedit::saveFailedMessage(err.userText()), err.details());
        return;
    } catch (const std::exception& err) {
        ui::error(bulkedit::saveFailedMessage(db::userText(QString(), err)), db::details(err));
        return;
    }
    // Reached only after a successful write. The opener is refreshed after the save, so that it
    // can read the new values, and before the dialog closes.
    data().clearChangedRows();
    if (refreshOpener) refreshOpener();
    accept();
}

void BulkEditWindow::reject() {
    // A cell still being typed counts as edited; one that cannot be taken as typed is work
    // the user has not given up either.
    const bool taken = !grid_ || grid_->commitEdit();
    // The commit above runs first, so a cell accepted just now already counts among the changed
    // rows. The grid is tested for null because the dialog can be closed before setGrid was
    // called.
    const bool edited = !taken || (grid_ && !data().changedRows().empty());
    if (!ui::mayDiscard(edited)) return;
    QDialog::reject();
}
