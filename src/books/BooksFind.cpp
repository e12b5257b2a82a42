/*
 * Lets the user pick a book from a list and passes it to the window that asked. FindAll and
 * FindPart both load rows through fill(); a choice turns the focused row into a BookPick, gives it
 * to the target and closes the dialog. A new book can also be entered from here, after which the
 * list is loaded again and the same choice is used.
 */
#include "books/BooksFind.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>

#include "books/BookView.h"
#include "books/WonColumn.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridLayout.h"
#include "common/lookup/FindDialog.h"
#include "common/lookup/SearchBox.h"
#include "common/program/ProgramState.h"
#include "common/window/WindowRegistry.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "shell/main/main.h"

TBooksFind_f* BooksFind_f = nullptr;

namespace {
const QString kBooksFindLayout = QStringLiteral("BooksFind");
}

// The bar and the grid come first because finddialog::wire takes their pointers. acNew is not in
// the set given to wire, so it has its own connection.
TBooksFind_f::TBooksFind_f(QWidget* parent) : FindWindow(parent) {
    setObjectName(QStringLiteral("BooksFind_f"));
    BooksFind_f = this;
    setWindowTitle(QStringLiteral("장부 찾기"));
    resize(560, 380);
    auto* v = new QVBoxLayout(this);
    addNewRecordBar(v, {QStringLiteral("장부명으로"), QStringLiteral("코드로")},
                    {cmb_find, acFindAll, acFiindPart, acChoice, acNew, acExit});

    bfGrid1 = new ui::GridView(this);
    bfGrid1->setObjectName(QStringLiteral("bfGrid1"));
    ui::GridData& g = bfGrid1->data();
    using namespace gridcolumns;
    colNo = hiddenKey(g, "bfGrid1TV1NO");
    colCode = shown(g, "bfGrid1TV1CODE", QStringLiteral("코드"), 70);
    colName = shown(g, "bfGrid1TV1NAME", QStringLiteral("장부명"), 140);
    colType = shown(g, "bfGrid1TV1TYPE", QStringLiteral("장부구분"), 70);
    colPrBalance = books::wonColumn(g, "bfGrid1TV1PRBALANCE", QStringLiteral("현잔액"));
    colMemo = shown(g, "bfGrid1TV1MEMO", QStringLiteral("메모"), 140);
    addList(v, bfGrid1, kBooksFindLayout);

    connect(acNew, &QPushButton::clicked, this, &TBooksFind_f::acNewExecute);
    finddialog::wire(
        this, {edt_find, bfGrid1, acFindAll, acFiindPart, acChoice, acExit},
        {[this] { FindAll(); }, [this] { FindPart(); }, [this] { acChoiceExecute(); }});
}

TBooksFind_f::~TBooksFind_f() {
    if (BooksFind_f == this) BooksFind_f = nullptr;
}

// The search text is not cleared, so whatever edt_find holds at opening narrows the first list, by
// name because the field choice is reset to 0.
void TBooksFind_f::FormShow() {
    if (main_f) gridlayout::restoreAtShow(bfGrid1, kBooksFindLayout, main_f->EditedGrid);
    cmb_find->setCurrentIndex(0);
    FindPart();
}

void TBooksFind_f::fill(const std::vector<books::BookRow>& rows) {
    fillList(bfGrid1, rows, [this](ui::GridData& g, int r, const books::BookRow& b) {
        // Positional, in the member order of BookColumns; a swap would compile unnoticed.
        books::setBookRow(g, r, {colNo, colCode, colName, colType, colPrBalance, colMemo}, b);
    });
}

void TBooksFind_f::FindAll() {
    lookup::guarded([this] {
        fill(books::BookStore(dbmdl_f).list(
            settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"))));
    });
}

void TBooksFind_f::FindPart() {
    const bool byCode = cmb_find->currentIndex() == 1;
    // Bound as the operand of containing: an apostrophe is searched for as itself.
    lookup::search(edt_find->text(), byCode ? lookup::kCodeBytes : lookup::kNameBytes,
                   [&](const QString& t) {
                       fill(books::BookStore(dbmdl_f).list(
                           settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")), t,
                           byCode ? books::BookSearch::Code : books::BookSearch::Name));
                   });
}

// Builds the pick from the grid's cells without asking the database again, so the balance is the
// one from when the list was loaded. typeName is the displayed name, such as 통장, not the stored
// "2". Without a current record there is no pick.
std::optional<BookPick> TBooksFind_f::focusedPick() const {
    const int r = bfGrid1->currentRecord();
    if (r < 0) return std::nullopt;
    const ui::GridData& g = bfGrid1->data();
    BookPick p;
    p.bo_no = int(g.number(r, colNo));
    p.bo_code = g.text(r, colCode);
    p.bo_name = g.text(r, colName);
    p.typeName = g.text(r, colType);
    p.prbalance = g.number(r, colPrBalance);
    p.bo_memo = g.text(r, colMemo);
    return p;
}

// The book is applied before accept(), so the target is already filled when the dialog closes. If
// there is no target, the dialog is still accepted and the pick goes nowhere.
void TBooksFind_f::acChoiceExecute() {
    const std::optional<BookPick> pick = focusedPick();
    if (!pick) return;  // an empty list: the picker stays open
    bo_SelLine = bfGrid1->currentRecord();
    if (BookTarget* t = booklookup::target(programState().frm)) t->applyBook(*pick);
    accept();
}

// The relisting uses FindAll, since a new book need not match the text in the search box and could
// be absent from a partial list. The choice can then go through acChoiceExecute like any other.
void TBooksFind_f::acNewExecute() {
    chooseNewRecord(
        booklookup::kEntryWindow, QStringLiteral("장부 관리"), bfGrid1, colNo,
        [this] { FindAll(); }, [this] { acChoiceExecute(); });
}
