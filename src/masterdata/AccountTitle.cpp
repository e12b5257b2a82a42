/*
 * Lets the user list, search and maintain cash-book items in one window, with a grid beside an
 * entry panel. Listings come from store_ through fill, which keeps a copy in listed_ for the
 * import-layout export and writes the grid with setRow. The base class supplies the record state
 * (no, code, the new or edit mode) and the common steps of starting, saving and deleting; the
 * methods here add the item's fields, queries and refusals. After a save the row is read again
 * from the database before the grid shows it. Base items are turned away before an edit or a
 * delete begins.
 */
#include "masterdata/AccountTitle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/PrintPreview.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "masterdata/MasterExport.h"
#include "masterdata/MasterImportWindow.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TAccountTitle_f* AccountTitle_f = nullptr;

using masterdata::AccountTitleRow;

namespace {

const QString kAccountTitleLayout = QStringLiteral("AccountTitle");

using ui::button;

}  // namespace

// The store keeps the dbmdl_f pointer it gets here, so the data module has to exist before this
// window is built.
TAccountTitle_f::TAccountTitle_f(QWidget* parent)
    : NewRecordWindow(parent, masterdata::accountTitleTable()), store_(dbmdl_f) {
    setObjectName(QStringLiteral("AccountTitle_f"));
    AccountTitle_f = this;
    setWindowTitle(QStringLiteral("금전출납 항목 관리"));
    resize(760, 540);
    auto* root = new QVBoxLayout(this);

    const ListButtons list = listButtons();
    ac_print = list.print;
    btn_excel = list.excel;
    ac_ext = list.close;
    list.menu.menu->setObjectName(QStringLiteral("Popup_excel"));
    // This menu entry writes the list in the layout that the import reads; the entry wired next
    // opens the import itself.
    connect(list.menu.forImport, &QAction::triggered, this,
            &TAccountTitle_f::ac_excelexportExecute);
    connect(list.menu.import, &QAction::triggered, this, &TAccountTitle_f::ac_excelimportExecute);
    lab_title = masterentry::titleStrip(this, root, QStringLiteral("금전출납 항목 관리"),
                                        {ac_print, btn_excel, ac_ext});

    masterentry::searchStrip(this, root, {QStringLiteral("항목으로"), QStringLiteral("코드로")},
                             {edt_find, cmb_find, btn_find, btn_all});

    auto* body = new QHBoxLayout;
    acGrid1 = new ui::GridView(this);
    acGrid1->setObjectName(QStringLiteral("acGrid1"));
    ui::GridData& g = acGrid1->data();
    colNo = gridcolumns::hiddenKey(g, "acGrid1TV1no");
    colCode = gridcolumns::shown(g, "acGrid1TV1code", QStringLiteral("코드"), 90);
    colGwamok = gridcolumns::shown(g, "acGrid1TV1gwamok", QStringLiteral("항목"), 180);
    colWon = gridcolumns::shown(g, "acGrid1TV1WON", QStringLiteral("기초금액"), 110);
    // The column is added by the same helper as the text columns, so its numeric flag, right
    // alignment and format are set by hand.
    g.column(colWon).numeric = true;
    g.column(colWon).alignment = Qt::AlignRight | Qt::AlignVCenter;
    // Falls back to a format without decimals when there is no main window to take format_0 from.
    g.column(colWon).format =
        main_f ? main_f->format_0 : ui::NumberFormat::fixed(QStringLiteral("format_0"), 0);
    // Counts the rows under the item name and adds up the amounts: three items of 1000, 2000 and 0
    // give a count of 3 with 건 after it, and a sum of 3000.
    g.setFooterSummaries({ui::SummaryItem{colGwamok, ui::SummaryKind::Count,
                                          ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0),
                                          false, QString(), QStringLiteral(" 건")},
                          ui::SummaryItem{colWon, ui::SummaryKind::Sum,
                                          ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0)}});
    acGrid1->setShowIndicator(true);
    acGrid1->setShowGroupByBox(false);
    acGrid1->setShowFooter(true);
    acGrid1->applyArrangement();
    gridcolumns::layoutMenu(this, acGrid1, kAccountTitleLayout);
    body->addWidget(acGrid1, 1);

    auto* panel = new QWidget(this);
    auto* form = new QGridLayout(panel);
    masterentry::codeFields(panel, edt_code, chb_fill);
    // The 20 is the same figure as kItemNameBytes, the width to which the store cuts the name
    // before writing.
    edt_gwamok = masterentry::lineEdit(panel, "edt_gwamok", 20);
    ced_won = new ui::MoneyBox(panel);
    ced_won->setObjectName(QStringLiteral("ced_won"));
    // The item's usual amount; income or expense is the item's side.
    ced_won->setMinusTaken(false);
    form->addWidget(new QLabel(QStringLiteral("* 코드"), panel), 0, 0);
    form->addWidget(edt_code, 0, 1);
    form->addWidget(chb_fill, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("* 항목"), panel), 1, 0);
    form->addWidget(edt_gwamok, 1, 1, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("기초금액"), panel), 2, 0);
    form->addWidget(ced_won, 2, 1, 1, 2);
    form->setRowStretch(3, 1);
    body->addWidget(panel);

    auto* side = new QVBoxLayout;
    masterentry::entryButtons(this, side, ac_new, ac_edt, ac_del, ac_sav, ac_cnc, ac_help);
    body->addLayout(side);
    root->addLayout(body, 1);

    connect(ac_help, &QPushButton::clicked, this, [] {
        os::openUrl(QStringLiteral("https://www.quorvan.co.kr/help/accounttitle.html"));
    });
    masterentry::wireSearch(
        edt_find, btn_find, btn_all, this, [this] { List_Find(); }, [this] { List_All(); });
    bindList(acGrid1, colNo, colCode);
    // The style is looked up when the output asks for it, not now, so main_f is tested at that
    // moment.
    setListOutput({[] { return main_f ? &landscapePrintStyle() : nullptr; },
                   [] { return QStringLiteral("금전출납 항목 LIST"); },
                   QStringLiteral("금전출납 항목 LIST")});
    enterMovesOn({edt_code, edt_gwamok, ced_won}, nullptr);
}

TAccountTitle_f::~TAccountTitle_f() {
    if (AccountTitle_f == this) AccountTitle_f = nullptr;
}

// Each showing starts afresh: entry mode "i", an empty search by item name, a cleared panel and
// the full list, so nothing from an earlier showing remains.
void TAccountTitle_f::FormShow() {
    iporsu = QStringLiteral("i");
    edt_find->clear();
    cmb_find->setCurrentIndex(0);
    clearPanel();
    List_All();
}

// The fields become read-only rather than disabled. The chb_fill box is left alone, as it steers
// the code proposal and is no part of the record.
void TAccountTitle_f::setEditors(bool on) {
    edt_code->setReadOnly(!on);
    edt_gwamok->setReadOnly(!on);
    ced_won->setReadOnly(!on);
}

void TAccountTitle_f::Comp_Clear() {
    // Zero stands for no stored item in the panel; ac_edtExecute does nothing while it holds.
    no = 0;
    shownName_.clear();
    edt_code->clear();
    edt_gwamok->clear();
    ced_won->setValue(money::Won(0));
}

// Serves both the full refill and the single row refreshed after a save, so the two show a row in
// the same way.
void TAccountTitle_f::setRow(int rec, const AccountTitleRow& r) {
    ui::GridData& g = acGrid1->data();
    g.setNumber(rec, colNo, r.no);
    g.setText(rec, colCode, r.code);
    g.setText(rec, colGwamok, r.gwamok);
    // A stored amount beyond the range is listed as stored rather than failing the list.
    g.setNumber(rec, colWon,
                money::inExactRange(r.won) ? money::Won::fromDouble(r.won).toDouble() : r.won);
}

void TAccountTitle_f::fill(const std::vector<AccountTitleRow>& rows) {
    // When the list may not be replaced, the method leaves at once and listed_, rows_ and the grid
    // all stay as they were.
    if (!masterentry::mayReplaceList(rows_, rows, &AccountTitleRow::no)) return;
    listed_ = rows;
    // The refill returns the selected line, which is kept in selLine for the base class's row
    // handling.
    selLine = masterentry::refill(acGrid1, rows_, rows,
                                  [this](int rec, const auto& r) { setRow(rec, r); });
}

QList<QWidget*> TAccountTitle_f::panelControls() const {
    return {edt_code, edt_gwamok, ced_won};
}

void TAccountTitle_f::List_All() {
    // The sort setting is read at each listing, so a changed preference takes effect the next time
    // without reopening the window.
    orderbykey = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    lookup::guarded([this] { fill(store_.list(orderbykey)); });
}

void TAccountTitle_f::List_Find() {
    orderbykey = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    // ac_gwamok and ac_code are both twenty characters wide.
    lookup::search(edt_find->text(), lookup::kCodeBytes, [this](const QString& t) {
        // Index 1 is 코드로, the second entry given to searchStrip; another index searches the item
        // name.
        fill(store_.list(orderbykey, t,
                         cmb_find->currentIndex() == 1 ? masterdata::AccountTitleSearch::Code
                                                       : masterdata::AccountTitleSearch::Name));
    });
}

// Reads by key from the database instead of copying the grid row. When the item is gone it returns
// false before touching any field, so the panel is never half filled.
bool TAccountTitle_f::loadRecord() {
    const std::optional<AccountTitleRow> r = store_.read(no);
    if (!r) return false;
    edt_code->setText(r->code);
    edt_gwamok->setText(r->gwamok);
    // Pairs with storedValue in ac_savExecute, which takes the amount back out for the write.
    ced_won->setStoredValue(r->won);
    shownName_ = r->gwamok;
    return true;
}

void TAccountTitle_f::ac_newExecute() {
    startNew(
        edt_code, false,
        [this](const std::optional<QString>& focused) {
            return store_.nextCode(focused, chb_fill->isChecked());
        },
        edt_gwamok);
}

void TAccountTitle_f::ac_edtExecute() {
    if (no == 0) return;
    // Tested by key and by code, so an item with key 57 and code 0002 is refused just as key 2 is.
    if (masterdata::isBaseItem(no, code)) {
        ui::error(QStringLiteral("기본 항목은 수정할 수 없습니다."));
        return;
    }
    startEdit(edt_gwamok);
}

// Builds the row from the panel and hands runSave the steps for a new or an edited item. The steps
// capture row and newNo by reference, so they are usable only until this method returns.
void TAccountTitle_f::ac_savExecute() {
    AccountTitleRow row{no, edt_code->text(), edt_gwamok->text(), ced_won->storedValue()};
    const bool isNew = savesNew();
    const bool isEdit = savesEdit();
    // Code and name must both be filled in; the amount is not tested and may stay zero.
    masterentry::SaveSteps s = masterentry::codeSaveSteps(
        !row.code.isEmpty() && !row.gwamok.isEmpty(), {row.code, row.gwamok});
    int newNo = 0;
    if (isNew) {
        s.duplicate = [&] { return store_.codeTaken(row.code); };
        s.write = [&] { newNo = store_.insert(row); };
    } else if (isEdit) {
        // The item's own key is left out of the test, so saving it with its code unchanged is no
        // duplicate.
        s.duplicate = [&] { return store_.codeTaken(row.code, row.no); };
        s.write = [&] { store_.update(row); };
    }
    // Leaves before no is changed, so a save that did not go through keeps the record state for
    // another attempt.
    if (!runSave(s, isNew, isEdit, {edt_gwamok, edt_code})) return;
    // The key exists only once the insert has run; no has to take it before the read below can
    // find the new row.
    if (isNew) no = newNo;
    // Read back because the store cuts code and name to their widths, so the stored text can be
    // shorter than what was typed. If the row is no longer there, only the grid refresh is
    // skipped.
    if (const auto now = store_.read(no))
        keepSaved(isNew, now->code, now->gwamok, [&](int r) { setRow(r, *now); });
    showSaved();
    handBackNew(isNew, newNo);  // back to the picker, which picks the item
}

void TAccountTitle_f::ac_delExecute() {
    if (!mayDelete(true)) return;
    if (masterdata::isBaseItem(no, code)) {
        ui::error(QStringLiteral("기본 항목은 삭제할 수 없습니다."));
        return;
    }
    try {
        // An early answer for the user. The test is made again under a lock in
        // AccountTitleStore::remove, so an entry booked between the two is still caught.
        if (store_.isUsed(no)) {
            ui::information(masterdata::usedItemMessage());
            return;
        }
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    deleteShown(QStringLiteral("항목을"), [this] { store_.remove(no); });
}

void TAccountTitle_f::ac_excelexportExecute() {
    // Exports the rows fill last accepted, so after a search the sheet holds only the items found.
    masterdata::exportForImport(QStringLiteral("금전출납 항목 관리"),
                                masterdata::accountTitleSheet(listed_));
}

void TAccountTitle_f::ac_excelimportExecute() {
    runImportWindow(QStringLiteral("TAccountTitleImport_f"), this);
    // Runs whatever the import did, and shows the full list even if a search had narrowed it
    // before.
    List_All();
}
