/*
 * Keeps a list's current row, the panel's record and the state of the entry in step while records
 * are added, edited, moved or deleted. The record shown is held in no, code, selLine and
 * shownName_, while entry_ holds the mode and the record as loaded, and typed_ the panel as it was
 * opened. A window makes its widgets first and then calls bindList, since the other methods rely
 * on list_ and rows_. A row that becomes current passes through showRecord to showPanelRecord;
 * startNew and startEdit open the panel, runSave hands the steps to entry_, and keepSaved and
 * showSaved bring the list and the panel to what was stored.
 */
#include "common/entry/MasterWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "common/code/NextCode.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/GridColumns.h"
#include "common/program/ProgramState.h"
#include "common/window/MasterDeleted.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"

namespace masterentry {

// No widgets are made here: the ac_ button pointers stay null until the derived window sets them.
MasterWindow::MasterWindow(QWidget* parent, const data::MasterTable& table)
    : QDialog(parent), entry_(dbmdl_f, table) {}

// The mode is tested first because typed_ still holds the snapshot of the last entry after that
// entry has ended.
bool MasterWindow::unsaved() const {
    return entry_.entering() && typed_.differs(panelControls());
}

// Esc and QDialog's own close handling both end in reject, so the question is asked in this one
// place.
void MasterWindow::reject() {
    if (!ui::mayDiscard(unsaved())) return;
    QDialog::reject();
}

// Show events come again whenever the window is hidden and shown. The flag is set before FormShow,
// so a show event arriving while it runs does not start it twice.
void MasterWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// The entry buttons must exist by now, as they are connected here. The list and its columns are
// stored first because the callbacks given to the binding read them.
void MasterWindow::bindList(ui::GridView* grid, int keyColumn, int codeColumn) {
    list_ = grid;
    keyColumn_ = keyColumn;
    codeColumn_ = codeColumn;
    connect(ac_new, &QPushButton::clicked, this, [this] { ac_newExecute(); });
    connect(ac_edt, &QPushButton::clicked, this, [this] { ac_edtExecute(); });
    connect(ac_sav, &QPushButton::clicked, this, [this] { ac_savExecute(); });
    connect(ac_del, &QPushButton::clicked, this, [this] { ac_delExecute(); });
    connect(ac_cnc, &QPushButton::clicked, this, &MasterWindow::ac_cncExecute);
    ListBinding::Panel panel;
    // The callbacks read the window's members when they are called, so the binding sees the
    // present record and not the one at the time of binding.
    panel.key = [this] { return no; };
    panel.unsaved = [this] { return unsaved(); };
    panel.show = [this](int record) { showRecord(record); };
    panel.clear = [this] { clearPanel(); };
    // The namespace has to be written out: inside the class, plain bindList would find this
    // method.
    rows_ =
        masterentry::bindList(grid, keyColumn, entry_, panel, this, [this] { ac_edtExecute(); });
}

// The items call the same handlers as the buttons, but setMode enables and disables the buttons
// alone. A handler can therefore be reached from here while its button is disabled.
QMenu* MasterWindow::listMenu(ui::GridView* grid, const QString& layoutName) {
    QMenu* menu = gridcolumns::layoutMenu(this, grid, layoutName);
    menu->addSeparator();
    menu->addAction(QStringLiteral("그룹 모두 펼치기"), this, [grid] { grid->expandAll(); });
    menu->addAction(QStringLiteral("그룹 모두 접기"), this, [grid] { grid->collapseAll(); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("등록"), this, [this] { ac_newExecute(); });
    menu->addAction(QStringLiteral("수정"), this, [this] { ac_edtExecute(); });
    menu->addAction(QStringLiteral("삭제"), this, [this] { ac_delExecute(); });
    menu->addAction(QStringLiteral("취소"), this, &MasterWindow::ac_cncExecute);
    return menu;
}

// `last` has to be among `boxes` as well, because only those get the event filter. With a null
// `last`, Enter just moves on from every box.
void MasterWindow::enterMovesOn(const QList<QWidget*>& boxes, QWidget* last) {
    lastBox_ = last;
    for (QWidget* w : boxes) w->installEventFilter(this);
}

// The next box is the next one in the window's tab order, not in the order of the list given to
// enterMovesOn. Returning true consumes the key, so the dialog presses no default button; from the
// last box 저장 gets the focus but is not run.
bool MasterWindow::eventFilter(QObject* o, QEvent* e) {
    if (isEnter(e)) {
        if (lastBox_ && o == lastBox_)
            ac_sav->setFocus();
        else
            focusNextChild();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// The mode is set first because entry_.buttons() is asked for the state after the change. 취소 is
// not passed on, so its state is not touched here.
void MasterWindow::setMode(Mode m) {
    entry_.setMode(m);
    enableButtons(entry_.buttons(), ac_new, ac_edt, ac_sav, ac_del);
}

int MasterWindow::recordOfNo(int key) const {
    return list_->data().findRecord(keyColumn_, key);
}

void MasterWindow::focusRecord(int record) {
    list_->focusRecord(record);
}

// A row outside the list, such as -1, is ignored and the panel stays as it is.
void MasterWindow::chooseRow(int record) {
    const ui::GridData& g = list_->data();
    if (record < 0 || record >= g.recordCount()) return;
    rows_->choose(record);
}

// `record` must be a valid row, as it is not checked here. The key is set before showPanelRecord,
// which loads by `no`; the code is the list's text, not one read from the database.
void MasterWindow::showRecord(int record) {
    const ui::GridData& g = list_->data();
    selLine = record;
    no = int(g.number(record, keyColumn_));
    code = g.text(record, codeColumn_);
    showPanelRecord();
}

// A record that is gone and a read that failed take the same way out: the panel is emptied and the
// list lets go of its row. After an exception the user has been told by then; for a deleted record
// nothing is said here.
bool MasterWindow::showPanelRecord() {
    bool stored = false;
    try {
        // The written columns are read as stored before the form shows them: a save compares
        // them under the row's lock.
        stored = entry_.load(no) && loadRecord();
    } catch (const std::exception& e) {
        ui::error(db::userText(e), db::details(e));
    }
    // Another user deleted it meanwhile, or it could not be read: nothing to show.
    if (!stored) {
        clearPanel();
        rows_->leave();
        return false;
    }
    setEditors(false);
    setMode(Mode::Selected);
    return true;
}

// The key and entry_'s loaded copy are dropped together, so no later save is compared with a
// record that is no longer shown. iporsu keeps its last value, which is why savesNew and savesEdit
// need the mode as well.
void MasterWindow::clearPanel() {
    selLine = -1;
    no = 0;
    entry_.forget();
    code.clear();
    setEditors(false);
    Comp_Clear();
    setMode(Mode::Idle);
}

// Unlike reject and startNew, this asks nothing before typed work is dropped.
void MasterWindow::ac_cncExecute() {
    clearPanel();
    rows_->leave();
    ac_new->setFocus();
}

// Gives nothing for an empty list, or when no row is current and the last one was not asked for.
// If the shown rows are records 2, 5 and 7 and none is current, orLast gives the code of record 7,
// the last in display order.
std::optional<QString> MasterWindow::focusedCode(bool orLast) const {
    const ui::GridData& g = list_->data();
    if (g.recordCount() == 0) return std::nullopt;
    int rec = list_->currentRecord();
    if (rec < 0 && orLast && !g.shownRows().empty()) rec = g.shownRows().back();
    if (rec < 0 || rec >= g.recordCount()) return std::nullopt;
    return g.text(rec, codeColumn_);
}

void MasterWindow::startNew(
    QLineEdit* codeBox, bool orLast,
    const std::function<QString(const std::optional<QString>&)>& proposeCode, QWidget* first) {
    if (!ui::mayDiscard(unsaved())) return;
    // Read before the list lets go of its row below, after which there would be no current row to
    // propose from.
    const std::optional<QString> focused = focusedCode(orLast);
    iporsu = QStringLiteral("i");
    setEditors(true);
    Comp_Clear();
    no = 0;
    entry_.forget();
    // Comes after Comp_Clear, which would otherwise wipe the starting values.
    newEntry();
    setMode(Mode::New);
    rows_->leave();
    // A failed proposal is told but does not end the entry: the panel stays open for a code typed
    // by hand.
    try {
        codeBox->setText(proposeCode(focused));
    } catch (const std::exception& e) {
        ui::error(db::userText(e), db::details(e));
    }
    // Taken after the starting values and the proposed code are in, so that they do not count as
    // typed work and an untouched entry closes without a question.
    typed_.take(panelControls());
    first->setFocus();
}

// The lambda captures by reference, which holds because the other startNew calls it before
// returning. `fill` is read there and must not be null.
void MasterWindow::startNew(QLineEdit* codeBox, const nextcode::CodeTable& table,
                            const QCheckBox* fill, QWidget* first) {
    startNew(
        codeBox, true,
        [&](const std::optional<QString>& focused) {
            return nextcode::NextCode(dbmdl_f->Sale_Database1, dbmdl_f->List_Transaction1, table,
                                      focused, fill->isChecked());
        },
        first);
}

// Nothing is read again: the edit starts from what the panel shows, and the save compares with the
// record loaded at that time. The caller makes sure that a record is shown.
void MasterWindow::startEdit(QWidget* first) {
    iporsu = QStringLiteral("s");
    setEditors(true);
    setMode(Mode::Editing);
    typed_.take(panelControls());
    first->setFocus();
}

bool MasterWindow::runSave(const SaveSteps& s, bool isNew, bool isEdit, const SaveFocus& focus) {
    // No entry is open, for instance when iporsu is still "s" but the mode is no longer Editing.
    // The panel is closed and nothing is written.
    if (!isNew && !isEdit && s.requiredFilled) {
        setEditors(false);
        setMode(Mode::Idle);
        ac_new->setFocus();
        return false;
    }
    // Copied so that a reload can be added; one that the window supplied itself is kept.
    SaveSteps steps = s;
    // A record another user changed since it was loaded: the refusal offers the record as
    // stored, read into the panel in place of the typing.
    if (isEdit && !steps.reload) steps.reload = [this] { reloadShown(); };
    const Outcome o = entry_.save(steps);
    // Only these three outcomes move the focus. Any other, or a target left null, leaves it where
    // it is.
    QWidget* to = o == Outcome::Missing     ? focus.missing
                  : o == Outcome::Duplicate ? focus.duplicate
                  : o == Outcome::Refused   ? focus.refused
                                            : nullptr;
    if (to) to->setFocus();
    return o == Outcome::Saved;
}

// A new record gets an appended row, which becomes current and is remembered in selLine. An edit
// goes into the row selLine already names.
int MasterWindow::writeSavedRow(bool isNew, const std::function<void(int record)>& set) {
    const int rec = writeRow(list_->data(), isNew, selLine, set);
    if (isNew) {
        focusRecord(rec);
        selLine = rec;
    }
    return rec;
}

// The name kept here is the one deleteShown puts in its question, so a delete right after a save
// names the record as stored.
void MasterWindow::keepSaved(bool isNew, const QString& storedCode, const QString& storedName,
                             const std::function<void(int record)>& set) {
    writeSavedRow(isNew, set);
    code = storedCode;
    shownName_ = storedName;
}

// Whether the row is listed is found out first, because showPanelRecord sets `no` to 0 when the
// record is gone.
void MasterWindow::reloadShown() {
    // A row hidden by a search stays hidden: the panel shows the record all the same.
    const bool listed = recordOfNo(no) >= 0;
    if (showPanelRecord() && listed) rows_->showPanelRow();
}

// After an edit entry_ normally holds this key already and nothing is read; a new record's key
// differs from the loaded one and is read once here.
void MasterWindow::showSaved() {
    // A new record: what it stores is what the next edit of it is compared with.
    if (no != 0 && entry_.loaded().no != no) {
        try {
            entry_.load(no);
        } catch (const std::exception&) {
            // Not read: its next edit is refused until the record is shown again.
            entry_.forget();
        }
    }
    setEditors(false);
    // When the list does not show the row, as under a search, the panel keeps the values but the
    // mode is Idle.
    setMode(rows_->showPanelRow() ? Mode::Selected : Mode::Idle);
    ac_new->setFocus();
}

// The right is checked before the row is settled, so a refusal leaves the panel as it is. settle
// can change `no` by showing another record, so `no` is tested last; with none shown the answer is
// false without a message.
bool MasterWindow::mayDelete(bool tellAsError) {
    if (programState().permission_edit == u"N") {
        const QString text = QStringLiteral("삭제 권한이 없습니다.");
        if (tellAsError)
            ui::error(text);
        else
            ui::information(text);
        return false;
    }
    // A row moved to just before is the record deleted, never the one shown before it.
    rows_->settle();
    return no != 0;
}

// The state "I" asks toOut and writes "O"; "O" asks toIn and writes "I". Any other state, an empty
// one included, ends with neither a question nor a write.
bool MasterWindow::moveInOut(const data::MasterColumn& column, const QString& state,
                             const QString& toOut, const QString& toIn,
                             const std::function<void(const QString& to)>& write) {
    QString to;
    if (state == u"I") {
        if (!ui::confirm(toOut)) return false;
        to = QStringLiteral("O");
    } else if (state == u"O") {
        if (!ui::confirm(toIn)) return false;
        to = QStringLiteral("I");
    } else {
        return false;
    }
    switch (entry_.moveInOut(column, state, [&] { write(to); })) {
        case Outcome::Saved:
            return true;
        case Outcome::Changed:
            // Gone is tested before anything is reloaded, since there would be nothing to read.
            // While an entry is open the panel is left alone, which keeps the typing.
            if (entry_.goneMeanwhile())
                removeShownRow();
            else if (!entry_.entering())
                reloadShown();  // the record as now stored, for the user to judge again
            return false;
        default:
            return false;
    }
}

// This class sets shownName_ only in keepSaved, so for a record shown from the list the window's
// own steps have to supply the name.
void MasterWindow::deleteShown(const QString& nounWithParticle,
                               const std::function<void()>& remove) {
    if (!confirmDelete(shownName_, nounWithParticle)) return;
    removeShown(remove);
}

bool MasterWindow::removeShown(const std::function<void()>& write) {
    if (no == 0) return false;
    // The key is copied because removeShownRow sets `no` to 0 before the other windows are told.
    const int removed = no;
    // The other open windows that list the record let it go too.
    const auto tellOthers = [&] { masternotice::recordDeleted(entry_.table().table, removed); };
    switch (entry_.remove(write)) {
        case Outcome::Saved:
            removeShownRow();
            tellOthers();
            return true;
        case Outcome::Changed:
            // The record is gone, which is what the user wanted, so this counts as done and the
            // other windows are told as well.
            if (entry_.goneMeanwhile()) {
                removeShownRow();
                tellOthers();
                return true;
            }
            // Changed, or never read: the record as now stored, for the user to judge again.
            reloadShown();
            return false;
        default:
            return false;
    }
}

// The row is found by key while `no` still holds it, so this must come before clearPanel. A record
// without a row gives -1, which removeRow ignores, and the panel is emptied all the same.
void MasterWindow::removeShownRow() {
    removeRow(list_->data(), recordOfNo(no));
    clearPanel();
    rows_->leave();
    ac_new->setFocus();
}

// Style and title are functions called at each print, so they give the values of that moment. Both
// must be set before the list is printed, since calling an empty std::function throws.
void MasterWindow::setListOutput(ListOutput output) {
    output_ = std::move(output);
}

MasterWindow::ListButtons MasterWindow::listButtons(const char* excelName,
                                                    const QString& importCaption) {
    ListButtons b;
    b.print = ui::button(this, "ac_print", QStringLiteral("출력"));
    b.excel = ui::button(this, excelName, QStringLiteral("엑셀"));
    b.menu = excelMenu(b.excel, importCaption);
    b.close = ui::button(this, "ac_ext", QStringLiteral("닫기"));
    connect(b.print, &QPushButton::clicked, this, &MasterWindow::ac_printExecute);
    connect(b.menu.screen, &QAction::triggered, this, &MasterWindow::ac_excelscreenExecute);
    // reject is virtual, so naming QDialog's still runs this class's version with its question
    // about typed work.
    connect(b.close, &QPushButton::clicked, this, &QDialog::reject);
    return b;
}

void MasterWindow::ac_printExecute() {
    printList(list_->data(), output_.style(), output_.title(), this);
}

void MasterWindow::ac_excelscreenExecute() {
    exportScreen(list_->data(), output_.screenTitle, output_.screenTell);
}

// Without a style of the window's a default one stands in, where printList would print nothing.
// The footer is written into whichever style is used, so the window's own keeps it.
print::PrintedDocument MasterWindow::listDocument() const {
    TPrintStyle* style = output_.style();
    TPrintStyle standard;
    return masterentry::listDocument(list_->data(), style ? *style : standard, output_.title());
}

}  // namespace masterentry
