/*
 * Lists the stock adjustments of a chosen period and lets the user add, delete, print and export
 * them. Data takes one path: db_refresh reads the period's rows into rows_, and GridWrite copies
 * them into the grid, so refreshList runs the two in that order. Deleting goes back the other way,
 * from the focused grid record through its hidden key to the matching entry in rows_. Rows are not
 * changed in place; after a delete the list is read again.
 */
#include "books/InventoryManagement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "books/InventoryAdjustment.h"
#include "books/StatusRules.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/grid/PrintStyles.h"
#include "common/period/DateText.h"
#include "common/period/ListPeriod.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/rights/WorkRights.h"
#include "common/window/CloseWindow.h"
#include "common/window/TitleStrip.h"
#include "platform/db/DbError.h"
#include "platform/ui/GridData.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TInventoryManagement_f* InventoryManagement_f = nullptr;

namespace {
// The layout menu and the restore in FormShow both use this key, so they must keep sharing it or a
// saved layout would not be found again.
const QString kLayout = QStringLiteral("InventoryManagement");
}  // namespace

TInventoryManagement_f::TInventoryManagement_f(QWidget* parent)
    : PeriodListWindow("InventoryManagement_f", QStringLiteral("재고조정"), parent) {
    InventoryManagement_f = this;
    auto* outer = new QHBoxLayout(this);
    auto* v = new QVBoxLayout;
    addTitleStrip(v, titlestrip::titleLabel(QStringLiteral("재고조정"), this));
    btn_all = addPeriodBar(v, "ac_all", [this] { refreshList(); });
    cxGrid1 = new ui::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    {
        ui::GridData& g = cxGrid1->data();
        using namespace gridcolumns;
        cDate = shown(g, "cxGrid1TV1DATE", QStringLiteral("조정일자"), 75);
        cPbCode = shown(g, "cxGrid1TV1pbcode", QStringLiteral("코드"), 60);
        cGroup = shown(g, "cxGrid1TV1GROUP1", QStringLiteral("분류명"), 110);
        cCode = shown(g, "cxGrid1TV1CODE", QStringLiteral("코드"), 60);
        cPummyung = shown(g, "cxGrid1TV1PUMMYUNG", QStringLiteral("품명"), 120);
        cGukuk = shown(g, "cxGrid1TV1GUKUK", QStringLiteral("규격"), 120);
        cDanwi = shown(g, "cxGrid1TV1DANWI", QStringLiteral("단위"), 40);
        cQty = shown(g, "cxGrid1TV1QTY", QStringLiteral("조정수량"), 70);
        g.column(cQty).numeric = true;
        g.column(cQty).alignment = Qt::AlignRight | Qt::AlignVCenter;
        cMemo = shown(g, "cxGrid1TV1MEMO", QStringLiteral("적요"), 282);
        // Carries pe_no, the key a delete needs, without showing it to the user.
        cPeNo = hiddenKey(g, "cxGrid1TV1PENO");
        cxGrid1->setShowIndicator(true);
        cxGrid1->setShowGroupByBox(false);
        cxGrid1->treeView()->setSelectionBehavior(QAbstractItemView::SelectRows);
        cxGrid1->applyArrangement();
        layoutMenu(this, cxGrid1, kLayout);
    }
    v->addWidget(cxGrid1, 1);
    outer->addLayout(v, 1);
    auto* side = new QVBoxLayout;
    ac_new = ui::button(this, "ac_new", QStringLiteral("등록"));
    ac_new->setShortcut(QKeySequence(Qt::Key_F2));
    ac_del = ui::button(this, "ac_del", QStringLiteral("삭제"));
    ac_del->setShortcut(QKeySequence(Qt::Key_F4));
    side->addWidget(ac_new);
    side->addWidget(ac_del);
    side->addStretch(1);
    outer->addLayout(side);

    connect(ac_ext, &QPushButton::clicked, this, [this] { closeWindow(this); });
    connect(btn_view, &QPushButton::clicked, this, &TInventoryManagement_f::refreshList);
    connect(btn_all, &QPushButton::clicked, dates_, &ListPeriod::showAll);
    connect(ac_new, &QPushButton::clicked, this, &TInventoryManagement_f::ac_newExecute);
    connect(ac_del, &QPushButton::clicked, this, &TInventoryManagement_f::ac_delExecute);
    connect(ac_print, &QPushButton::clicked, this, &TInventoryManagement_f::ac_printExecute);
    connect(ac_excel, &QPushButton::clicked, this, &TInventoryManagement_f::ac_excelExecute);
    // Remembers the key of the clicked row. ac_delExecute sets selectno again from the focused
    // record, since the keyboard can move the focus without a click.
    connect(cxGrid1->treeView(), &QTreeView::clicked, this, [this](const QModelIndex&) {
        const int r = cxGrid1->currentRecord();
        if (r >= 0) selectno = int(cxGrid1->data().number(r, cPeNo));
    });
}

// The global pointer is cleared only while it still points here, so a window created later keeps
// its own registration.
TInventoryManagement_f::~TInventoryManagement_f() {
    if (InventoryManagement_f == this) InventoryManagement_f = nullptr;
}

// The period has to be set before refreshList, because db_refresh takes its bounds from it. With
// nowdate on 15 May the list opens on 1 to 31 May.
void TInventoryManagement_f::FormShow() {
    const QDateTime now = programState().nowdate;
    period->setPeriod(datetext::dateBeginOfMonth(now).date(), datetext::dateEndOfMonth(now).date());
    const int places = books::decimalsOf(settingsrow::text(dbmdl_f, QStringLiteral("ki_sosu_su")));
    // An adjustment of 1.7 with whole units preferred still reads 1.7.
    if (places >= 0) cxGrid1->data().column(cQty).format = books::countedQuantityFormat(places);
    // Stands in for the main window's grid style when main_f is null.
    static const ui::CellStyle plain{QStringLiteral("EditedGrid"), Qt::white};
    gridlayout::restoreAtShow(cxGrid1, kLayout, main_f ? main_f->EditedGrid : plain);
    refreshList();
}

// A failed read empties rows_, so GridWrite then shows an empty list instead of rows left from an
// earlier period.
void TInventoryManagement_f::db_refresh() {
    try {
        rows_ = books::adjustmentRows(*dbmdl_f->List_Transaction1, startText(), endText());
    } catch (const db::DbError& e) {
        rows_.clear();
        ui::error(e.userText(), e.details());
    }
}

// Rebuilds every record from rows_ inside one update and then focuses the last one: with 12 rows
// that is record 11. An empty list is left without a focus call.
void TInventoryManagement_f::GridWrite() {
    ui::GridData& g = cxGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const books::AdjustmentRow& a : rows_) {
        const int r = g.appendRecord();
        g.setText(r, cDate, a.pe_date);
        g.setText(r, cPbCode, a.pb_code);
        g.setText(r, cGroup, a.pb_name);
        g.setText(r, cCode, a.pe_pr_code);
        g.setText(r, cPummyung, a.pe_pr_pummyung);
        g.setText(r, cGukuk, a.pe_pr_gukuk);
        g.setText(r, cDanwi, a.pe_pr_danwi);
        g.setNumber(r, cQty, a.pe_su);
        g.setText(r, cMemo, a.pe_memo);
        // The grid keeps numbers as doubles, which hold whole keys exactly up to 2^53; readers
        // cast the value back to int.
        g.setNumber(r, cPeNo, double(a.pe_no));
    }
    g.endUpdate();
    if (g.recordCount() > 0) cxGrid1->focusRecord(g.recordCount() - 1);
}

void TInventoryManagement_f::refreshList() {
    db_refresh();
    GridWrite();
}

void TInventoryManagement_f::ac_newExecute() {
    if (!workrights::mayInsert()) return;
    // This window is passed twice, as the list to refresh and as the parent. The dialog calls
    // refreshList itself once a save succeeds, so nothing is read again here, and cancelling an
    // untouched dialog costs no query.
    TInventoryAdjustment_f dialog(this, this);
    ui::runModal(&dialog);
}

// The checks run from right to selection to confirmation, and each one that fails returns before
// the database is touched or the list read again.
void TInventoryManagement_f::ac_delExecute() {
    if (!workrights::mayEdit(QStringLiteral("삭제"))) return;
    // The row deleted is the one the user sees focused, never one clicked earlier.
    const int r = cxGrid1->currentRecord();
    if (r < 0) {
        ui::information(QStringLiteral("삭제할 조정 내역을 먼저 선택하십시오."));
        return;
    }
    selectno = int(cxGrid1->data().number(r, cPeNo));
    if (!ui::confirm(QStringLiteral("정말로 삭제 하시겠습니까?"))) return;
    // The row as the list read it: another user's change or delete since refuses the delete.
    QString stamp;
    // The stamp is not held in the grid, so it is looked up in rows_ by key. It stays empty if no
    // row carries that key.
    for (const books::AdjustmentRow& a : rows_)
        if (a.pe_no == selectno) stamp = a.stamp;
    try {
        books::deleteAdjustment(dbmdl_f, selectno, stamp);
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("삭제하지 못했습니다."), e), db::details(e));
    }
    // Runs after a failed delete too, so a row that another user changed or removed is shown as it
    // is now stored.
    refreshList();
}

// The period line under the title is built from the same startText and endText that db_refresh
// queries with.
void TInventoryManagement_f::ac_printExecute() {
    TPrintStyle& style = landscapePrintStyle();
    printpreview::GridPrint(
        cxGrid1->data(), style, QStringLiteral("재고 조정 LIST"),
        settingsrow::text(dbmdl_f, QStringLiteral("my_name")),
        {QStringLiteral("조회 기간 : ") + startText() + QStringLiteral(" ~ ") + endText()}, this);
}

void TInventoryManagement_f::ac_excelExecute() {
    gridexport::GridExcelExport(cxGrid1->data(), QStringLiteral("재고 조정 LIST"));
}
