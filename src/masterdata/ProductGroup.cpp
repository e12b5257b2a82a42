/*
 * Runs the window that lists product groups and edits one group at a time. Both list queries end
 * in fill, which replaces the grid rows and the listed_ copy that the import export is made from.
 * The panel shows the group whose key is in no, where 0 means that none is loaded. A save passes
 * its checks and its write as functions to runSave, then reads the group back from the store to
 * refresh its row. FormShow has to run before the list is used, because it loads the sort order
 * that both queries pass on.
 */
#include "masterdata/ProductGroup.h"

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

#include "common/code/NextCode.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/GridColumns.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "masterdata/MasterExport.h"
#include "masterdata/MasterImportWindow.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TProductGroup_f* ProductGroup_f = nullptr;

using masterdata::ProductGroupRow;

namespace {

using ui::button;

}  // namespace

TProductGroup_f::TProductGroup_f(QWidget* parent)
    : MasterWindow(parent, masterdata::productGroupTable()), store_(dbmdl_f) {
    setObjectName(QStringLiteral("ProductGroup_f"));
    ProductGroup_f = this;
    setWindowTitle(QStringLiteral("품목 분류 관리"));
    resize(720, 520);
    auto* root = new QVBoxLayout(this);
    const ListButtons list = listButtons();
    ac_print = list.print;
    btn_excel = list.excel;
    ac_ext = list.close;
    connect(list.menu.forImport, &QAction::triggered, this,
            &TProductGroup_f::ac_excelexportExecute);
    // The list is read again however the import window was closed, since rows may have been added
    // by then.
    connect(list.menu.import, &QAction::triggered, this, [this] {
        runImportWindow(QStringLiteral("TProductGroupImport_f"), this);
        List_All();
    });
    lab_title = masterentry::titleStrip(this, root, QStringLiteral("품목 분류 관리"),
                                        {ac_print, btn_excel, ac_ext});

    masterentry::searchStrip(this, root, {QStringLiteral("분류명으로"), QStringLiteral("코드로")},
                             {edt_find, cmb_find, btn_find, btn_all});

    auto* body = new QHBoxLayout;
    pbGrid1 = new ui::GridView(this);
    pbGrid1->setObjectName(QStringLiteral("pbGrid1"));
    ui::GridData& g = pbGrid1->data();
    colNo = gridcolumns::hiddenKey(g, "pbGrid1TV1NO");
    colCode = gridcolumns::shown(g, "pbGrid1TV1CODE", QStringLiteral("코드"), 90);
    colName = gridcolumns::shown(g, "pbGrid1TV1NAME", QStringLiteral("분류명"), 180);
    // The footer shows the number of listed groups, counted on the name column.
    g.setFooterSummaries({ui::SummaryItem{colName, ui::SummaryKind::Count,
                                          ui::NumberFormat::fixed(QStringLiteral("#,##0"), 0)}});
    pbGrid1->setShowGroupByBox(true);
    pbGrid1->setShowFooter(true);
    pbGrid1->applyArrangement();
    body->addWidget(pbGrid1, 1);

    auto* panel = new QWidget(this);
    auto* form = new QGridLayout(panel);
    masterentry::codeFields(panel, edt_code, chb_fill);
    edt_name = masterentry::lineEdit(panel, "edt_name", 20);
    form->addWidget(new QLabel(QStringLiteral("*코드"), panel), 0, 0);
    form->addWidget(edt_code, 0, 1);
    form->addWidget(chb_fill, 0, 2);
    form->addWidget(new QLabel(QStringLiteral("*분류명"), panel), 1, 0);
    form->addWidget(edt_name, 1, 1, 1, 2);
    form->setRowStretch(2, 1);
    body->addWidget(panel);

    auto* side = new QVBoxLayout;
    masterentry::entryButtons(this, side, ac_new, ac_edt, ac_del, ac_sav, ac_cnc, ac_help);
    body->addLayout(side);
    root->addLayout(body, 1);

    masterentry::wireSearch(
        edt_find, btn_find, btn_all, this, [this] { List_Find(); }, [this] { List_All(); });
    // Has to follow the column setup above, because colNo and colCode have no value before it.
    bindList(pbGrid1, colNo, colCode);
    // The print style and the title are given as functions, so main_f is looked up when they are
    // called, not while the window is being built. Without a main window the style is null.
    setListOutput({[] { return main_f ? &landscapePrintStyle() : nullptr; },
                   [] { return QStringLiteral("품목 분류 LIST"); },
                   QStringLiteral("품목 분류 LIST")});
    enterMovesOn({edt_code, edt_name}, edt_name);
}

TProductGroup_f::~TProductGroup_f() {
    // Another instance may have replaced the global pointer in its constructor; that one must stay
    // reachable.
    if (ProductGroup_f == this) ProductGroup_f = nullptr;
}

void TProductGroup_f::FormShow() {
    iporsu = QStringLiteral("i");
    edt_find->clear();
    cmb_find->setCurrentIndex(0);
    // Read before List_All, which sorts by it. The value is kept for later searches too, so a
    // changed setting takes effect the next time the window is shown.
    orderbykey = settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"));
    clearPanel();
    List_All();
}

// Shared by the refill and by the save, so a saved row is written to the same columns as a listed
// one.
void TProductGroup_f::setRow(int rec, const ProductGroupRow& r) {
    ui::GridData& g = pbGrid1->data();
    g.setNumber(rec, colNo, r.no);
    g.setText(rec, colCode, r.code);
    g.setText(rec, colName, r.name);
}

void TProductGroup_f::fill(const std::vector<ProductGroupRow>& rows) {
    // If the replacement is refused, the grid, rows_ and listed_ all stay as they were. Setting
    // listed_ before this check would let the export differ from the list on screen.
    if (!masterentry::mayReplaceList(rows_, rows, &ProductGroupRow::no)) return;
    listed_ = rows;
    selLine = masterentry::refill(pbGrid1, rows_, rows,
                                  [this](int rec, const ProductGroupRow& r) { setRow(rec, r); });
}

QList<QWidget*> TProductGroup_f::panelControls() const {
    return {edt_code, edt_name};
}

void TProductGroup_f::List_All() {
    // An empty search is not the same call: this one passes the sort order alone and leaves the
    // text in edt_find untouched.
    lookup::guarded([this] { fill(store_.list(orderbykey)); });
}

void TProductGroup_f::List_Find() {
    // pb_name and pb_code are both twenty characters wide.
    lookup::search(edt_find->text(), lookup::kCodeBytes, [this](const QString& t) {
        // Index 1 is the code entry of the combo box as filled in the constructor. Every other
        // index, including -1 for no selection, searches by name.
        fill(store_.list(orderbykey, t,
                         cmb_find->currentIndex() == 1 ? masterdata::ProductGroupSearch::Code
                                                       : masterdata::ProductGroupSearch::Name));
    });
}

// Read-only rather than disabled, so the text can still be selected and copied while no entry is
// in progress.
void TProductGroup_f::setEditors(bool on) {
    edt_code->setReadOnly(!on);
    edt_name->setReadOnly(!on);
}
void TProductGroup_f::Comp_Clear() {
    // Zero marks the panel as holding no group; ac_edtExecute relies on it to refuse an edit.
    no = 0;
    shownName_.clear();
    edt_code->clear();
    edt_name->clear();
}

bool TProductGroup_f::loadRecord() {
    const std::optional<ProductGroupRow> r = store_.read(no);
    // When the group no longer exists the method leaves before touching the boxes, and the caller
    // learns it from the false result.
    if (!r) return false;
    edt_code->setText(r->code);
    edt_name->setText(r->name);
    shownName_ = r->name;
    return true;
}

void TProductGroup_f::ac_newExecute() {
    startNew(edt_code, nextcode::productGroup, chb_fill, edt_name);
}

void TProductGroup_f::ac_edtExecute() {
    if (no == 0) return;
    startEdit(edt_name);
}

// Saves a new or an edited group. The functions put into s capture row, storedCode and newNo by
// reference, so runSave has to finish with them before this method returns.
void TProductGroup_f::ac_savExecute() {
    ProductGroupRow row{no, edt_code->text(), edt_name->text()};
    // The duplicate check uses the code cut to its byte limit, so two entries that differ only
    // beyond the limit count as the same code.
    const QString storedCode = text::ansiCut(row.code, masterdata::kGroupCodeBytes);
    const bool isNew = savesNew();
    const bool isEdit = savesEdit();
    masterentry::SaveSteps s = masterentry::codeSaveSteps(
        !row.code.isEmpty() && !row.name.isEmpty(), {row.code, row.name});
    int newNo = 0;
    if (isNew) {
        s.duplicate = [&] { return store_.codeTaken(storedCode); };
        s.write = [&] { newNo = store_.insert(row); };
    } else if (isEdit) {
        // codeTaken receives only a code and cannot leave out the group being edited. An unchanged
        // code is therefore not checked, or the group would be reported as its own duplicate.
        if (storedCode != code) s.duplicate = [&] { return store_.codeTaken(storedCode); };
        s.write = [&] { store_.update(row); };
    }
    if (!runSave(s, isNew, isEdit, {edt_name, edt_code})) return;
    // Taken over only after runSave has succeeded, so a refused or failed insert leaves no
    // unchanged. It must come before the read below, which looks the new group up by this key.
    if (isNew) no = newNo;
    // Reading the group back puts the stored values in the list instead of the typed ones. If the
    // group has already gone, the row update is skipped and showSaved still runs.
    if (const auto now = store_.read(no))
        keepSaved(isNew, now->code, now->name, [&](int r) { setRow(r, *now); });
    showSaved();
}

void TProductGroup_f::ac_delExecute() {
    // The check comes first, so a refusal ends here before deleteShown is reached.
    if (!mayDelete(false)) return;
    deleteShown(QStringLiteral("분류를"), [this] { store_.deleteGroup(no); });
}

// Exports listed_, so after a search only the groups it found are written, and sorting or grouping
// in the grid changes nothing.
void TProductGroup_f::ac_excelexportExecute() {
    masterdata::exportForImport(QStringLiteral("품목 분류 관리"),
                                masterdata::productGroupSheet(listed_));
}
