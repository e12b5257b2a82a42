/*
 * Runs the register of books: a searchable list beside a panel in which one book at a time is
 * added, changed or deleted. Both searches read rows through the store and hand them to fill(),
 * while loadRecord reads a single book again by its key for the panel. A save collects the boxes
 * into a row, gives the base window a set of steps to run, and then reads the stored book back
 * into the grid. A delete first looks for money rows that name the book and, if there are some,
 * goes through a second dialog, which needs the book's number and a delete function before it is
 * shown.
 */
#include "books/Books.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "books/BookView.h"
#include "books/BooksImport.h"
#include "books/GroupSumDelegate.h"
#include "books/WonColumn.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/grid/PrintStyles.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TBooks_f* Books_f = nullptr;
TBooksDeleteMSG_f* BooksDeleteMSG_f = nullptr;

namespace {
const QString kBooksLayout = QStringLiteral("Books");
}

// store_ keeps the pointer that dbmdl_f holds at this moment, so the data module has to be set
// before the window is made. The widgets are built before the calls near the end that take them as
// arguments.
TBooks_f::TBooks_f(QWidget* parent) : NewRecordWindow(parent, books::bookTable()), store_(dbmdl_f) {
    setObjectName(QStringLiteral("Books_f"));
    Books_f = this;
    setWindowTitle(QStringLiteral("장부 관리"));
    resize(900, 520);
    auto* v = new QVBoxLayout(this);
    const ListButtons list = listButtons();
    ac_print = list.print;
    btn_excel = list.excel;
    ac_ext = list.close;
    ac_excelscreen = list.menu.screen;
    ac_excelscreen->setObjectName(QStringLiteral("ac_excelscreen"));
    ac_excelexport = list.menu.forImport;
    ac_excelexport->setObjectName(QStringLiteral("ac_excelexport"));
    ac_excelimport = list.menu.import;
    ac_excelimport->setObjectName(QStringLiteral("ac_excelimport"));
    masterentry::titleStrip(this, v, QStringLiteral("장부관리"), {ac_print, btn_excel, ac_ext});

    // Sets the search box, the field choice and both buttons, which are unset pointers until then;
    // wireSearch below and FormShow depend on them.
    masterentry::searchStrip(this, v, {QStringLiteral("장부명으로"), QStringLiteral("코드로")},
                             {edt_find, cmb_find, btn_find, btn_all});

    auto* split = new QSplitter(this);
    boGrid1 = new ui::GridView(split);
    boGrid1->setObjectName(QStringLiteral("boGrid1"));
    ui::GridData& g = boGrid1->data();
    using namespace gridcolumns;
    colNo = hiddenKey(g, "boGrid1TV1NO");
    // Wide enough for a group row's caption ("장부구분 : 받을어음 (2)"), which ends where the
    // count under 장부명 begins.
    colCode = shown(g, "boGrid1TV1CODE", QStringLiteral("코드"), 150);
    colName = shown(g, "boGrid1TV1NAME", QStringLiteral("장부명"), 150);
    colType = shown(g, "boGrid1TV1TYPE", QStringLiteral("장부구분"), 70);
    colPrBalance = books::wonColumn(g, "boGrid1TV1PRBALANCE", QStringLiteral("현잔액"), 110);
    colMemo = shown(g, "boGrid1TV1MEMO", QStringLiteral("메모"), 150);
    ui::SummaryItem count;
    count.column = colName;
    count.kind = ui::SummaryKind::Count;
    count.suffix = QStringLiteral(" 건");
    ui::SummaryItem sum;
    sum.column = colPrBalance;
    sum.redWhenNegative = true;
    // Whole numbers with thousands separators: a sum of 8500000 reads 8,500,000 and a count of 12
    // reads "12 건".
    count.format = sum.format = ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0);
    // The same count and sum under each group of 장부구분 (or whatever the user groups by).
    g.setFooterSummaries({count, sum});
    g.setGroupSummaries({count, sum});
    // Colours the present balance only; nullptr leaves a cell without a style of its own. Zero
    // counts as black, since the test is below zero. The styles are returned by address and belong
    // to main_f, which is why a missing main window is tested first.
    g.cellStyle = [this](int row, int column) -> const ui::CellStyle* {
        if (!main_f || column != colPrBalance) return nullptr;
        return boGrid1->data().number(row, colPrBalance) < 0 ? &main_f->RedText
                                                             : &main_f->BlackText;
    };
    boGrid1->setShowIndicator(true);
    boGrid1->setShowGroupByBox(true);
    boGrid1->setShowFooter(true);
    boGrid1->applyArrangement();
    // A group's sum below zero in red, as the footer shows the total.
    boGrid1->treeView()->setItemDelegateForColumn(colPrBalance,
                                                  new books::GroupSumDelegate(boGrid1, this));
    listMenu(boGrid1, kBooksLayout);

    auto* panel = new QWidget(split);
    auto* side = new QHBoxLayout(panel);
    auto* form = new QFormLayout;
    auto* codeRow = new QHBoxLayout;
    masterentry::codeFields(panel, edt_code, chb_fill);
    codeRow->addWidget(edt_code, 1);
    codeRow->addWidget(chb_fill);
    form->addRow(QStringLiteral("*코드"), codeRow);
    edt_name = masterentry::lineEdit(panel, "edt_name", 40);
    form->addRow(QStringLiteral("*장부명"), edt_name);
    ced_bgbalance = new ui::MoneyBox(panel);
    ced_bgbalance->setObjectName(QStringLiteral("ced_bgbalance"));
    form->addRow(QStringLiteral("기초잔액"), ced_bgbalance);
    lab_note =
        new QLabel(QStringLiteral("주의!!! 기초잔액을 변경하면 현잔액도 함께 변경됩니다."), panel);
    lab_note->setStyleSheet(QStringLiteral("color: navy"));
    form->addRow(lab_note);
    cmb_type = new QComboBox(panel);
    cmb_type->setObjectName(QStringLiteral("cmb_type"));
    // A plain choice of the six kinds: a typed kind would only be refused at the save.
    cmb_type->setEditable(false);
    // The items stand in code order, so index 0 is type "1" (현금). showBook selects by that index
    // and Comp_Clear goes back to 0, so the list must not be sorted or given an extra first line.
    cmb_type->addItems(books::typeNames());
    form->addRow(QStringLiteral("장부구분"), cmb_type);
    edt_memo = masterentry::lineEdit(panel, "edt_memo", 100);
    form->addRow(QStringLiteral("메모"), edt_memo);
    side->addLayout(form, 1);
    auto* bar = new QVBoxLayout;
    masterentry::entryButtons(this, bar, ac_new, ac_edt, ac_del, ac_sav, ac_cnc);
    side->addLayout(bar);
    split->addWidget(boGrid1);
    split->addWidget(panel);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    v->addWidget(split, 1);

    connect(ac_excelexport, &QAction::triggered, this, &TBooks_f::ac_excelexportExecute);
    connect(ac_excelimport, &QAction::triggered, this, &TBooks_f::ac_excelimportExecute);
    masterentry::wireSearch(
        edt_find, btn_find, btn_all, this, [this] { btn_findClick(); }, [this] { btn_allClick(); });
    // Comes after the columns are added, because it takes their indexes.
    bindList(boGrid1, colNo, colCode);
    setListOutput({[] { return &landscapePrintStyle(); },
                   [] { return QStringLiteral("장부 LIST"); }, QStringLiteral("장부 LIST"),
                   reportright::Tell::Information});
    // panelControls() returns the editor pointers as they are now, so this call has to follow the
    // creation of all five. Called from the constructor, it runs this class's own version.
    enterMovesOn(panelControls(), edt_memo);
}

// The global is cleared only while it still points to this window; if a later window has taken it
// over, that one stays registered.
TBooks_f::~TBooks_f() {
    if (Books_f == this) Books_f = nullptr;
}

// The saved layout is restored before the minimum width is measured, so that the width follows the
// columns as the user left them. The panel is emptied before the full list is loaded.
void TBooks_f::FormShow() {
    if (main_f) gridlayout::restoreAtShow(boGrid1, kBooksLayout, main_f->EditedGrid);
    // The present balance is what the list is read for: the grid is kept wide enough to show it
    // whole with the columns before it (beside the panel it stood half outside, and its total
    // read "8,5" for 8,500,000).
    boGrid1->setMinimumWidth(boGrid1->widthShowing(colPrBalance));
    iporsu = QStringLiteral("i");
    edt_find->clear();
    // Only the setting "코드" selects index 1, the search by code; any other text, an empty one
    // included, selects the search by name.
    cmb_find->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("ki_cu_where")) == u"코드" ? 1 : 0);
    clearPanel();
    btn_allClick();
}

// The braces fill BookColumns by position: key, code, name, type, present balance, memo. All six
// are ints, so a swapped pair would compile and put values under the wrong captions.
void TBooks_f::setRow(int r, const books::BookRow& b) {
    books::setBookRow(boGrid1->data(), r, {colNo, colCode, colName, colType, colPrBalance, colMemo},
                      b);
}

// When mayReplaceList refuses, the method leaves at once and the grid, listed_ and selLine keep
// what they had. Otherwise listed_ takes the new rows for the export, and refill returns the line
// that becomes the selected one.
void TBooks_f::fill(const std::vector<books::BookRow>& rows) {
    if (!masterentry::mayReplaceList(rows_, rows, &books::BookRow::no)) return;
    listed_ = rows;
    selLine = masterentry::refill(boGrid1, rows_, rows,
                                  [this](int rec, const books::BookRow& b) { setRow(rec, b); });
}

// The order matters to enterMovesOn, which receives this list, and setEditors switches the same
// five controls. chb_fill is not among them, so setEditors leaves it as it is.
QList<QWidget*> TBooks_f::panelControls() const {
    return {edt_code, edt_name, ced_bgbalance, cmb_type, edt_memo};
}

// Index 1 is 코드로, as the items were given to searchStrip, and it picks both the byte limit and the
// searched column. The lambda holds byCode by reference, so it must run before this method
// returns.
void TBooks_f::btn_findClick() {
    const bool byCode = cmb_find->currentIndex() == 1;
    lookup::search(
        edt_find->text(), byCode ? lookup::kCodeBytes : lookup::kNameBytes, [&](const QString& t) {
            fill(store_.list(settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")), t,
                             byCode ? books::BookSearch::Code : books::BookSearch::Name));
        });
}

// Passes no search text, so whatever stands in edt_find is ignored and left there.
void TBooks_f::btn_allClick() {
    lookup::guarded(
        [this] { fill(store_.list(settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")))); });
}

// Reads by no, which has to be set beforehand. If the book no longer exists, it returns false
// before any box or shownName_ is touched.
bool TBooks_f::loadRecord() {
    const std::optional<books::BookRow> b = store_.read(no);
    if (!b) return false;
    shownName_ = b->name;
    books::showBook({edt_code, edt_name, cmb_type, ced_bgbalance, edt_memo}, *b);
    return true;
}

void TBooks_f::setEditors(bool on) {
    for (QWidget* w : panelControls()) w->setEnabled(on);
}

// A no of 0 stands for no book, and ac_edtExecute refuses to start on it. The type falls back to
// the first one, 현금.
void TBooks_f::Comp_Clear() {
    no = 0;
    shownName_.clear();
    edt_code->clear();
    edt_name->clear();
    edt_memo->clear();
    cmb_type->setCurrentIndex(0);
    ced_bgbalance->setValue(money::Won(0));
}

// The proposal is a callback, so the state of chb_fill is read when the code is asked for.
void TBooks_f::ac_newExecute() {
    startNew(
        edt_code, false,
        [this](const std::optional<QString>& start) {
            return store_.nextCode(start, chb_fill->isChecked());
        },
        edt_name);
}

void TBooks_f::ac_edtExecute() {
    if (no == 0) return;
    startEdit(edt_name);
}

// Reads the boxes into a row, sets the steps for a new or a changed book, lets runSave carry them
// out and then refreshes the grid line from the database. The amount is committed first, because
// value() is read further down; if the box refuses its text, nothing is written and the focus
// returns to it.
void TBooks_f::ac_savExecute() {
    if (!ced_bgbalance->commitText()) {  // the box has said why
        ced_bgbalance->setFocus();
        return;
    }
    books::BookRow row;
    row.code = edt_code->text();
    row.name = edt_name->text();
    row.memo = edt_memo->text();
    row.bgbalance = ced_bgbalance->value().toDouble();
    // Stays optional so that the rules step can tell a missing type from a valid one; row.type is
    // merely empty in that case.
    const std::optional<QString> type = books::typeCode(cmb_type->currentText());
    row.type = type.value_or(QString());
    const bool isNew = savesNew();
    const bool isEdit = savesEdit();
    // The duplicate test has to compare what will be stored. A code of 25 ASCII letters is kept as
    // its first 20, so two codes that differ only after the 20th would otherwise pass as different
    // and then collide.
    const QString storedCode = text::ansiCut(row.code, books::kCodeBytes);

    masterentry::SaveSteps s = masterentry::codeSaveSteps(
        !row.code.isEmpty() && !row.name.isEmpty(), {row.code, row.name, row.memo});
    // This step and those below hold type, row, storedCode and newNo by reference, so s may only
    // be run inside this method.
    s.rules = [&] {
        if (!type)
            throw masterentry::Refusal(QStringLiteral("장부구분은 %1 중 하나를 고르십시오.")
                                           .arg(books::typeNames().join(QStringLiteral(", "))));
    };
    // Stays 0 until the write step has inserted the book; the read after the save needs the real
    // key.
    int newNo = 0;
    if (isNew) {
        s.duplicate = [&] { return store_.codeTaken(storedCode); };
        s.write = [&] { newNo = store_.insert(row); };
    } else if (isEdit) {
        row.no = no;
        // An unchanged code needs no test. If book 7 goes from "0003" to "0005", the test asks
        // whether a book other than 7 has "0005"; without the exception the book could be reported
        // as its own duplicate.
        if (storedCode != code) s.duplicate = [&] { return store_.codeTaken(storedCode, no); };
        s.write = [&] { store_.update(row); };
    }
    // With neither a new book nor an edit under way there is nothing to write, so filled boxes
    // make this act like a cancel. With a required box blank, the steps still go to runSave.
    if (!isNew && !isEdit && s.requiredFilled) {
        ac_cncExecute();
        return;
    }
    if (!runSave(s, isNew, isEdit, {edt_name, edt_code, cmb_type})) return;

    ui::GridData& g = boGrid1->data();
    const int key = isNew ? newNo : no;
    // The row typed in is not enough for the grid: an update leaves the present balance to a
    // database trigger, so the new figure is known only after reading. If the book has vanished
    // meanwhile, the grid is left alone.
    const std::optional<books::BookRow> stored = store_.read(key);
    if (stored) {
        g.beginUpdate();
        int rec = isNew ? g.appendRecord() : selLine;
        // An edited book normally goes back to selLine. If that is -1 or past the last record, the
        // book gets a new line, so setRow is never given an index outside the grid.
        if (rec < 0 || rec >= g.recordCount()) rec = g.appendRecord();
        setRow(rec, *stored);
        g.endUpdate();
        selLine = rec;
        code = stored->code;
        shownName_ = stored->name;
        no = key;
    }
    showSaved();
    handBackNew(isNew, newNo);  // back to the picker, which picks the book
}

// The money rows decide the path: with some the dialog asks, with none deleteShown handles the
// removal. If that question itself fails, the delete stops there, since it would be unknown
// whether the user had to be warned.
void TBooks_f::ac_delExecute() {
    if (!mayDelete(false)) return;
    bool named = false;
    try {
        named = store_.hasMoneyRows(no);
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("장부를 삭제하지 못했습니다."), e), db::details(e));
        return;
    }
    if (named) {
        TBooksDeleteMSG_f dialog(this);
        // Both fields must be set before the dialog runs; its delete button uses them.
        dialog.no = no;
        dialog.remove = remover();
        ui::runModal(&dialog);
        return;
    }
    deleteShown(QStringLiteral("장부를"), [this] { store_.remove(no); });
}

// Hands over the rows of the last search or full list in list order, whatever sorting or grouping
// the grid shows.
void TBooks_f::ac_excelexportExecute() {
    // The right is asked by the export itself, as every 가져오기용 does.
    books::exportForImport(listed_);
}

void TBooks_f::ac_excelimportExecute() {
    // Whatever the import did, the register lists every book again.
    runImportWindow(QStringLiteral("TBooksImport_f"), this);
    btn_allClick();
}

TBooksDeleteMSG_f::TBooksDeleteMSG_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BooksDeleteMSG_f"));
    BooksDeleteMSG_f = this;
    setWindowTitle(QStringLiteral("장부 삭제"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("선택한 장부의 거래 내역이 있습니다."), this));
    v->addWidget(new QLabel(
        QStringLiteral("장부를 삭제하여도 해당 장부의 거래 내역(수금, 지불, 수입, 지출...)은 "
                       "삭제되지  \n않습니다. 장부 삭제를 진행 하려면 삭제 버튼을 클릭하시오."),
        this));
    v->addWidget(
        new QLabel(QStringLiteral("장부 삭제\n장부 – 삭제\n거래 내역 – 코드 없는 거래로 남음\n"
                                  "거래처 잔액 – 변경 안됨"),
                   this));
    auto* bar = new QHBoxLayout;
    ac_customer = new QPushButton(QStringLiteral("삭제"), this);
    ac_customer->setObjectName(QStringLiteral("ac_customer"));
    ac_cnc = new QPushButton(QStringLiteral("취소"), this);
    ac_cnc->setObjectName(QStringLiteral("ac_cnc"));
    bar->addStretch(1);
    bar->addWidget(ac_customer);
    bar->addWidget(ac_cnc);
    v->addLayout(bar);
    // Focus starts on 취소, so that pressing Enter straight away cancels instead of deleting.
    ac_cnc->setFocus();
    connect(ac_customer, &QPushButton::clicked, this, &TBooksDeleteMSG_f::ac_customerExecute);
    connect(ac_cnc, &QPushButton::clicked, this, &QDialog::reject);
}

TBooksDeleteMSG_f::~TBooksDeleteMSG_f() {
    if (BooksDeleteMSG_f == this) BooksDeleteMSG_f = nullptr;
}

// An unset remove makes deleted false without being called, as calling an empty std::function
// would throw. The dialog is accepted whether or not the delete went through, so a caller has to
// look at deleted, not at the dialog's result.
void TBooksDeleteMSG_f::ac_customerExecute() {
    // A refused or failed delete is rolled back, has said why, and the book stays.
    deleted = remove && remove([this] { books::BookStore(dbmdl_f).remove(no); });
    accept();
}
