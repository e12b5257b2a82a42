/*
 * Lets the user look up a product group and hands the choice to the window that asked for it. The
 * list is filled on show by a search with the text in the search box, and again by the find and
 * all buttons. Choosing turns the focused row into a ProductGroupPick, passes it to the target
 * found through programState().frm and closes the dialog.
 */
#include "masterdata/ProductGroupFind.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridLayout.h"
#include "common/lookup/FindDialog.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TProductGroupFind_f* ProductGroupFind_f = nullptr;

TProductGroupFind_f::TProductGroupFind_f(QWidget* parent) : FindWindow(parent) {
    setObjectName(QStringLiteral("ProductGroupFind_f"));
    ProductGroupFind_f = this;
    setWindowTitle(QStringLiteral("제품 대분류 찾기"));
    resize(380, 420);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // Each call adds its button to the strip at once, so the order of the calls is the order on
    // screen. That is why the search box is added between the all and find buttons.
    auto mk = [&](const char* name, const QString& caption) {
        QPushButton* b = finddialog::button(this, name, caption);
        top->addWidget(b);
        return b;
    };
    btn_choice = mk("btn_choice", QStringLiteral("선택"));
    btn_ext = mk("btn_ext", QStringLiteral("닫기"));
    btn_all = mk("btn_all", QStringLiteral("모두"));
    addSearchText(top);
    btn_find = mk("btn_find", QStringLiteral("찾기"));
    v->addLayout(top);
    pfGrid1 = new ui::GridView(this);
    pfGrid1->setObjectName(QStringLiteral("pfGrid1"));
    ui::GridData& g = pfGrid1->data();
    colNo = gridcolumns::hiddenKey(g, "pfGrid1TV1NO");
    colCode = gridcolumns::shown(g, "pfGrid1TV1CODE", QStringLiteral("코드"), 80);
    colName = gridcolumns::shown(g, "pfGrid1TV1NAME", QStringLiteral("이름"), 200);
    pfGrid1->applyArrangement();
    gridcolumns::layoutMenu(this, pfGrid1, QStringLiteral("ProductGroupFind"));
    v->addWidget(pfGrid1, 1);

    finddialog::wire(this, {edt_find, pfGrid1, btn_all, btn_find, btn_choice, btn_ext},
                     {[this] { btn_allClick(); }, [this] { btn_findClick(); },
                      [this] { ChooseProductGroup(); }});
}

TProductGroupFind_f::~TProductGroupFind_f() {
    if (ProductGroupFind_f == this) ProductGroupFind_f = nullptr;
}

void TProductGroupFind_f::FormShow() {
    // The saved grid layout is restored only when there is a main window, whose EditedGrid the
    // call needs. The search below runs either way.
    if (main_f)
        gridlayout::restoreAtShow(pfGrid1, QStringLiteral("ProductGroupFind"), main_f->EditedGrid);
    // The search box is not cleared first, so a text put there before showing already narrows the
    // first list.
    btn_findClick();
}

void TProductGroupFind_f::fill(const std::vector<masterdata::ProductGroupRow>& rows) {
    fillList(pfGrid1, rows, [this](ui::GridData& g, int rec, const masterdata::ProductGroupRow& r) {
        g.setNumber(rec, colNo, r.no);
        g.setText(rec, colCode, r.code);
        g.setText(rec, colName, r.name);
    });
}

void TProductGroupFind_f::btn_findClick() {
    lookup::search(edt_find->text(), lookup::kCodeBytes, [this](const QString& t) {
        // The store and the sort order are fetched anew for each query, so a changed ki_orderby
        // applies from the next search.
        fill(masterdata::ProductGroupStore(dbmdl_f).list(
            settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")), t));
    });
}

void TProductGroupFind_f::btn_allClick() {
    lookup::guarded([this] {
        fill(masterdata::ProductGroupStore(dbmdl_f).list(
            settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"))));
    });
}

std::optional<ProductGroupPick> TProductGroupFind_f::focusedPick() const {
    const int rec = pfGrid1->currentRecord();
    const ui::GridData& g = pfGrid1->data();
    // Covers a list without a focused row as well as an index past the end. With three records
    // only 0 to 2 pass; with an empty list nothing does.
    if (rec < 0 || rec >= g.recordCount()) return std::nullopt;
    return ProductGroupPick{int(g.number(rec, colNo)), g.text(rec, colCode), g.text(rec, colName)};
}

// Without a focused row, or when no target is found, nothing is applied and the dialog still
// closes as accepted. Otherwise the target has received the group before accept is called.
void TProductGroupFind_f::ChooseProductGroup() {
    pg_SelLine = pfGrid1->currentRecord();
    const std::optional<ProductGroupPick> pick = focusedPick();
    if (pick)
        if (ProductGroupTarget* t = productgrouplookup::target(programState().frm))
            t->applyProductGroup(*pick);
    accept();
}
