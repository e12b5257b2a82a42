/*
 * Shows active employees in a small grid under a search bar and hands the focused one to the
 * window that asked. The list and the search both read through an EmployeeStore and end in fill.
 * No copy of the rows is kept: focusedPick builds its result from the cells of the focused record,
 * and ChooseEmployee applies it to the target named by programState().frm and closes.
 */
#include "lookups/EmployeeFind.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridLayout.h"
#include "common/lookup/FindDialog.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "masterdata/EmployeeStore.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "shell/main/main.h"

TEmployeeFind_f* EmployeeFind_f = nullptr;

namespace {
const QString kEmployeeFindLayout = QStringLiteral("EmployeeFind");
}

TEmployeeFind_f::TEmployeeFind_f(QWidget* parent) : FindWindow(parent) {
    setObjectName(QStringLiteral("EmployeeFind_f"));
    EmployeeFind_f = this;
    setWindowTitle(QStringLiteral("담당 사원 찾기"));
    auto* v = new QVBoxLayout(this);
    // No field words are passed and the returned box is not kept, as the search here takes a text
    // alone.
    addLookupBar(v, {}, {btn_all, btn_find, btn_choice, btn_ext});

    pfGrid1 = new ui::GridView(this);
    pfGrid1->setObjectName(QStringLiteral("pfGrid1"));
    ui::GridData& g = pfGrid1->data();
    using namespace gridcolumns;
    // The hidden number is what identifies the employee in the pick, so the column must stay
    // although it is not shown.
    colNo = hiddenKey(g, "pfGrid1TV1no");
    colCode = shown(g, "pfGrid1TV1code", QStringLiteral("아이디"), 60);
    colName = shown(g, "pfGrid1TV1name", QStringLiteral("사원명"), 80);
    colHand = shown(g, "pfGrid1TV1hand", QStringLiteral("휴대폰"), 90);
    colEmail = shown(g, "pfGrid1TV1email", QStringLiteral("e-mail"), 150);
    colType = shown(g, "pfGrid1TV1type", QStringLiteral("프로그램권한"), 80);
    addList(v, pfGrid1, kEmployeeFindLayout);
    // A small dialog of a fixed size, wide enough that the search field keeps room for a name
    // beside its four buttons at their own width.
    setFixedSize(std::max(350, v->sizeHint().width()), 364);

    finddialog::wire(this, {edt_find, pfGrid1, btn_all, btn_find, btn_choice, btn_ext},
                     {[this] { ListActiveEmployees(); }, [this] { SearchEmployees(); },
                      [this] { ChooseEmployee(); }});
}

TEmployeeFind_f::~TEmployeeFind_f() {
    if (EmployeeFind_f == this) EmployeeFind_f = nullptr;
}

void TEmployeeFind_f::FormShow() {
    // Without a main form there is no style to pass and the layout is not restored; the search
    // runs all the same.
    if (main_f) gridlayout::restoreAtShow(pfGrid1, kEmployeeFindLayout, main_f->EditedGrid);
    SearchEmployees();
}

// What the pick needs has to be put in a cell here, since focusedPick has no other source.
void TEmployeeFind_f::fill(const std::vector<masterdata::EmployeeRow>& rows) {
    fillList(pfGrid1, rows, [this](ui::GridData& g, int r, const masterdata::EmployeeRow& e) {
        g.setNumber(r, colNo, e.no);
        g.setText(r, colCode, e.code);
        g.setText(r, colName, e.name);
        g.setText(r, colHand, e.hand);
        g.setText(r, colEmail, e.email);
        g.setText(r, colType, e.typeWord());
    });
}

// The sort preference is read at each call, here and in the search, so both lists follow the same
// order.
void TEmployeeFind_f::ListActiveEmployees() {
    lookup::guarded([this] {
        const masterdata::EmployeeStore store(dbmdl_f);
        fill(store.active(settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"))));
    });
}

void TEmployeeFind_f::SearchEmployees() {
    // The text is bound as the operand of containing: an apostrophe is searched for as itself.
    lookup::search(edt_find->text(), lookup::kNameBytes, [this](const QString& t) {
        const masterdata::EmployeeStore store(dbmdl_f);
        fill(store.active(settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")), t));
    });
}

// Returns nothing without a focused record. The permission word in the last column is for display
// and is not part of the pick.
std::optional<EmployeePick> TEmployeeFind_f::focusedPick() const {
    const int r = pfGrid1->currentRecord();
    if (r < 0) return std::nullopt;
    const ui::GridData& g = pfGrid1->data();
    EmployeePick p;
    p.da_no = int(g.number(r, colNo));
    p.da_code = g.text(r, colCode);
    p.da_name = g.text(r, colName);
    p.da_hand = g.text(r, colHand);
    p.da_email = g.text(r, colEmail);
    return p;
}

void TEmployeeFind_f::ChooseEmployee() {
    ps_SelLine = pfGrid1->currentRecord();
    // The whole pick first, then the one write into the caller.
    const std::optional<EmployeePick> pick = focusedPick();
    // Both a pick and a target are needed before anything is written; lacking either, the caller
    // stays unchanged.
    if (pick)
        if (EmployeeTarget* t = employeelookup::target(programState().frm)) t->applyEmployee(*pick);
    // Reached in all of these cases, so an accepted dialog need not mean that an employee was
    // applied.
    accept();
}
