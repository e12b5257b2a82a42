/*
 * Shows a list of cash books, lets the user edit one book in a panel, and lists the chosen book's
 * dated income and expense rows for a period with their totals. chooseBook sets bo_no, the number
 * the panel and the row list are then read by; 0 means that no book is chosen. ListBookRows reads
 * the rows page by page into rows_, and boGrid2 shows them in the same order. Entries are written
 * by a modal dialog or by a delete, after which reloadAfterWrite reads books and rows again, since
 * balances have moved. InputCheck and typed_ record a book edit under way, and mayLeavePanel asks
 * before a search or a move to another book discards it.
 */
#include "books/ExpenseManagement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <optional>

#include "books/BookStore.h"
#include "books/BookView.h"
#include "books/Expense.h"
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
#include "common/period/DateText.h"
#include "common/period/ListPeriod.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/program/ReportRight.h"
#include "common/rights/WorkRights.h"
#include "common/window/ListRead.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TExpenseManagement_f* ExpenseManagement_f = nullptr;

namespace {
const QString kExpenseDateFormat = QStringLiteral("yyyy-MM-dd");
// The rows of the first page, more than a screen holds; each later page is twice the last, up
// to eight times the first, so that ten years take a few dozen reads and not hundreds.
constexpr int kFirstPage = 100;
// 8 * 100 = 800. readOn doubles the page size after a scrolled read and cuts it to this value, so
// the sizes it sets run 200, 400, 800 and then stay at 800.
constexpr int kLargestPage = 8 * kFirstPage;

using books::wonColumn;
}  // namespace

// Builds the widgets from top to bottom and connects them at the end. The title strip and the
// period bar come before the connections because ac_ext, ac_print, ac_excel and btn_view are
// connected here without being assigned in this body. The column numbers (c1..., c2..., cSum...)
// are set here too, and the methods that fill or read the grids depend on them.
TExpenseManagement_f::TExpenseManagement_f(QWidget* parent)
    : PeriodListWindow("ExpenseManagement_f", QStringLiteral("금전출납장 관리"), parent),
      panel_(dbmdl_f, books::bookTable()) {
    ExpenseManagement_f = this;
    auto* outer = new QHBoxLayout(this);
    auto* v = new QVBoxLayout;
    addTitleStrip(v, new QLabel(QStringLiteral("금전출납장"), this));

    auto* upper = new QHBoxLayout;
    sumGrid1 = new ui::GridView(this);
    sumGrid1->setObjectName(QStringLiteral("sumGrid1"));
    {
        ui::GridData& g = sumGrid1->data();
        cSumCaption = gridcolumns::shown(g, "sumGrid1TV1caption", QString(), 40);
        cSumDay = wonColumn(g, "sumGrid1TV1day", QStringLiteral("금일 계"), 88);
        cSumMonth = wonColumn(g, "sumGrid1TV1month", QStringLiteral("금월 계"), 88);
        cSumYear = wonColumn(g, "sumGrid1TV1year", QStringLiteral("금년 계"), 88);
        cSumPeriod = wonColumn(g, "sumGrid1TV1period", QStringLiteral("기간 계"), 88);
        sumGrid1->setShowGroupByBox(false);
        sumGrid1->applyArrangement();
    }
    auto* left = new QVBoxLayout;
    {
        auto* form = new QFormLayout;
        edt_name = masterentry::lineEdit(this, "edt_name", 40);
        edt_name->setStyleSheet(
            QStringLiteral("font-weight: bold; font-size: 14pt; color: white; background: #334"));
        form->addRow(QStringLiteral("장부명"), edt_name);
        auto* codeRow = new QHBoxLayout;
        masterentry::codeFields(this, edt_code, chb_fill);
        codeRow->addWidget(edt_code, 1);
        codeRow->addWidget(chb_fill);
        form->addRow(QStringLiteral("코드"), codeRow);
        cmb_type = new QComboBox(this);
        cmb_type->setObjectName(QStringLiteral("cmb_type"));
        // The order of these items is stored data: a save writes the index plus one as the book's
        // type, so 현금 is "1" and 지불어음 is "6". A new kind belongs at the end; put in between, it
        // would shift the meaning of the types already stored.
        cmb_type->addItems({QStringLiteral("현금"), QStringLiteral("통장"),
                            QStringLiteral("카드매출"), QStringLiteral("신용카드"),
                            QStringLiteral("받을어음"), QStringLiteral("지불어음")});
        form->addRow(QStringLiteral("구분"), cmb_type);
        ced_bgbalance = new ui::MoneyBox(this);
        ced_bgbalance->setObjectName(QStringLiteral("ced_bgbalance"));
        form->addRow(QStringLiteral("기초액"), ced_bgbalance);
        edt_memo = masterentry::lineEdit(this, "edt_memo", 100);
        form->addRow(QStringLiteral("메모"), edt_memo);
        left->addLayout(form);
        auto* panelBar = new QHBoxLayout;
        ac_bo_new = ui::button(this, "ac_bo_new", QStringLiteral("새"));
        ac_bo_edt = ui::button(this, "ac_bo_edt", QStringLiteral("수정"));
        ac_bo_sav = ui::button(this, "ac_bo_sav", QStringLiteral("저장"));
        ac_bo_cnc = ui::button(this, "ac_bo_cnc", QStringLiteral("취소"));
        for (QPushButton* b : {ac_bo_new, ac_bo_edt, ac_bo_sav, ac_bo_cnc}) panelBar->addWidget(b);
        left->addLayout(panelBar);
    }
    left->addWidget(sumGrid1, 1);
    upper->addLayout(left, 2);
    auto* right = new QVBoxLayout;
    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("장부"), this));
    edt_find = new QLineEdit(this);
    edt_find->setObjectName(QStringLiteral("edt_find"));
    cmb_find = new QComboBox(this);
    cmb_find->setObjectName(QStringLiteral("cmb_find"));
    // SearchCashBooks takes index 1 as a search by code and any other index as a search by name,
    // so these two must keep their order.
    cmb_find->addItems({QStringLiteral("장부명으로"), QStringLiteral("코드로")});
    btn_find = ui::button(this, "btn_find", QStringLiteral("찾기"));
    btn_all = ui::button(this, "btn_all", QStringLiteral("전체"));
    find->addWidget(edt_find, 1);
    find->addWidget(cmb_find);
    find->addWidget(btn_find);
    find->addWidget(btn_all);
    right->addLayout(find);
    boGrid1 = new ui::GridView(this);
    boGrid1->setObjectName(QStringLiteral("boGrid1"));
    {
        ui::GridData& g = boGrid1->data();
        using namespace gridcolumns;
        c1No = hiddenKey(g, "boGrid1TV1NO");
        c1Code = shown(g, "boGrid1TV1CODE", QStringLiteral("코드"), 60);
        c1Name = shown(g, "boGrid1TV1NAME", QStringLiteral("장부명"), 120);
        c1Type = shown(g, "boGrid1TV1TYPE", QStringLiteral("장부구분"), 70);
        c1PrBalance = wonColumn(g, "boGrid1TV1PRBALANCE", QStringLiteral("현잔액"));
        c1Memo = shown(g, "boGrid1TV1MEMO", QStringLiteral("메모"), 100);
        // Colours the balance column alone: below zero is red, zero and above is black. A null
        // result leaves the cell with no style from here, which is also the answer while main_f,
        // the owner of the styles, is null.
        g.cellStyle = [this](int row, int column) -> const ui::CellStyle* {
            if (!main_f || column != c1PrBalance) return nullptr;
            return boGrid1->data().number(row, c1PrBalance) < 0 ? &main_f->RedText
                                                                : &main_f->BlackText;
        };
        boGrid1->setShowIndicator(true);
        boGrid1->setShowGroupByBox(false);
        boGrid1->applyArrangement();
        layoutMenu(this, boGrid1, QStringLiteral("TableConf/ExpenseManagement1.ini"));
    }
    right->addWidget(boGrid1, 1);
    upper->addLayout(right, 3);
    v->addLayout(upper, 2);

    btn_alldate = addPeriodBar(v, "btn_alldate", [this] { ListBookRows(); });

    boGrid2 = new ui::GridView(this);
    boGrid2->setObjectName(QStringLiteral("boGrid2"));
    {
        ui::GridData& g = boGrid2->data();
        using namespace gridcolumns;
        c2No = hiddenKey(g, "boGrid2TV1no");
        c2Date = shown(g, "boGrid2TV1date", QStringLiteral("거래일자"), 85);
        c2Acount = shown(g, "boGrid2TV1acount", QStringLiteral("항목"), 100);
        c2Memo = shown(g, "boGrid2TV1memo", QStringLiteral("적요"), 160);
        c2Link = shown(g, "boGrid2TV1link", QStringLiteral("관련장부"), 110);
        c2Income = wonColumn(g, "boGrid2TV1income", QStringLiteral("수입"));
        c2Expense = wonColumn(g, "boGrid2TV1expense", QStringLiteral("지출"));
        c2Balance = wonColumn(g, "boGrid2TV1balance", QStringLiteral("잔액"));
        // ",0.;-,0.": a row that moves no money one way shows nothing there, not 0.
        for (int c : {c2Income, c2Expense}) g.column(c).format->emptyText.clear();
        c2Kind = hiddenText(g, "boGrid2TV1gbcodefirst");
        c2WriteNo = hiddenKey(g, "boGrid2TV1writeno");
        c2Skey = hiddenKey(g, "boGrid2TV1skey");
        c2Enable = hiddenText(g, "boGrid2TV1enable");
        // The grid's record number serves directly as an index into rows_. The range check is
        // needed because rows_ is emptied before the grid's records are, so the grid can still ask
        // about a record that has no row behind it. The column numbers are run-time values and
        // cannot be switch cases, hence the chain that turns them into a CashColumn first.
        g.cellStyle = [this](int row, int column) -> const ui::CellStyle* {
            if (!main_f || row < 0 || row >= int(rows_.size())) return nullptr;
            const books::CashColumn c = column == c2Acount    ? books::CashColumn::Item
                                        : column == c2Memo    ? books::CashColumn::Memo
                                        : column == c2Link    ? books::CashColumn::Link
                                        : column == c2Income  ? books::CashColumn::Income
                                        : column == c2Expense ? books::CashColumn::Expense
                                        : column == c2Balance ? books::CashColumn::Balance
                                                              : books::CashColumn::Other;
            switch (books::cashCellLook(c, rows_[size_t(row)])) {
                case books::CashLook::Black:
                    return &main_f->BlackText;
                case books::CashLook::Red:
                    return &main_f->RedText;
                case books::CashLook::Blue:
                    return &main_f->BlueText;
                case books::CashLook::ZeroNo:
                    return &main_f->ZeroNo;
                case books::CashLook::None:
                    break;
            }
            return nullptr;
        };
        boGrid2->setShowIndicator(true);
        boGrid2->setShowGroupByBox(false);
        boGrid2->applyArrangement();
        layoutMenu(this, boGrid2, QStringLiteral("TableConf/ExpenseManagement2.ini"));
    }
    v->addWidget(boGrid2, 3);
    outer->addLayout(v, 1);

    auto* side = new QVBoxLayout;
    ac_suip = ui::button(this, "ac_suip", QStringLiteral("수입"));
    ac_jichul = ui::button(this, "ac_jichul", QStringLiteral("지출"));
    ac_edt = ui::button(this, "ac_edt", QStringLiteral("수정"));
    ac_del = ui::button(this, "ac_del", QStringLiteral("삭제"));
    for (QPushButton* b : {ac_suip, ac_jichul, ac_edt, ac_del}) side->addWidget(b);
    side->addStretch(1);
    outer->addLayout(side);

    connect(ac_ext, &QPushButton::clicked, this, &QWidget::close);
    connect(btn_all, &QPushButton::clicked, this, &TExpenseManagement_f::ListCashBooks);
    connect(btn_find, &QPushButton::clicked, this, &TExpenseManagement_f::SearchCashBooks);
    connect(edt_find, &QLineEdit::returnPressed, this, &TExpenseManagement_f::SearchCashBooks);
    connect(btn_view, &QPushButton::clicked, this, &TExpenseManagement_f::ListBookRows);
    connect(btn_alldate, &QPushButton::clicked, this, &TExpenseManagement_f::btn_alldateClick);
    connect(ac_del, &QPushButton::clicked, this, &TExpenseManagement_f::ac_delExecute);
    connect(ac_bo_new, &QPushButton::clicked, this, &TExpenseManagement_f::ac_bo_newExecute);
    connect(ac_bo_edt, &QPushButton::clicked, this, &TExpenseManagement_f::ac_bo_edtExecute);
    connect(ac_bo_sav, &QPushButton::clicked, this, &TExpenseManagement_f::ac_bo_savExecute);
    // Cancelling also lets go of the chosen book: ClearBookPanel sets bo_no to 0, so 수입 and 지출 ask
    // for a book again until one is clicked in the list.
    connect(ac_bo_cnc, &QPushButton::clicked, this, [this] {
        ClearBookPanel();
        ac_bo_sav->setEnabled(false);
        ac_bo_new->setEnabled(true);
    });
    connect(ac_print, &QPushButton::clicked, this, &TExpenseManagement_f::ac_printExecute);
    connect(ac_excel, &QPushButton::clicked, this, &TExpenseManagement_f::ac_excelExecute);
    connect(ac_suip, &QPushButton::clicked, this, &TExpenseManagement_f::ac_suipExecute);
    connect(ac_jichul, &QPushButton::clicked, this, &TExpenseManagement_f::ac_jichulExecute);
    connect(ac_edt, &QPushButton::clicked, this, &TExpenseManagement_f::ac_edtExecute);
    // ac_edtExecute works from SelectNO and bo2_SelLine and not from the grid's current record, so
    // the row is selected here first. A negative currentRecord means there is no record to open.
    connect(boGrid2->treeView(), &QTreeView::doubleClicked, this, [this](const QModelIndex&) {
        if (boGrid2->currentRecord() >= 0) {
            selectRow(boGrid2->currentRecord());
            ac_edtExecute();
        }
    });
    connect(boGrid1->treeView(), &QTreeView::clicked, this, [this](const QModelIndex&) {
        if (boGrid1->currentRecord() >= 0) chooseBook(boGrid1->currentRecord());
    });
    connect(boGrid2->treeView(), &QTreeView::clicked, this, [this](const QModelIndex&) {
        if (boGrid2->currentRecord() >= 0) selectRow(boGrid2->currentRecord());
    });
}

// The global pointer is cleared only while it still names this window. If a second window has been
// made since, the pointer belongs to that one and must survive the end of this one.
TExpenseManagement_f::~TExpenseManagement_f() {
    if (ExpenseManagement_f == this) ExpenseManagement_f = nullptr;
}

// Puts the window in its starting state: default period, full book list, no book chosen and an
// empty panel. The program's own date is preferred to the computer's clock when it is valid, and
// ListBookRows makes the same choice for its day, month and year totals.
void TExpenseManagement_f::FormShow() {
    edt_find->clear();
    cmb_find->setCurrentIndex(0);
    const QDateTime now =
        programState().nowdate.isValid() ? programState().nowdate : QDateTime::currentDateTime();
    period->setPeriod(datetext::Month6start(now).date(), now.date());
    ReadCashBooks();
    bo_no = 0;
    bo_SelLine = bo2_SelLine = -1;
    SelectNO = 0;
    gerae.clear();
    click.clear();
    ClearBookPanel();
    ac_bo_sav->setEnabled(false);
    edt_find->setFocus();
}

// Reads the list into a local vector first, so a failed read leaves the grid as it was and returns
// false for the caller to stop on. Unlike ListCashBooks it chooses no book; FormShow,
// reloadAfterWrite and the save each set the current row themselves.
bool TExpenseManagement_f::ReadCashBooks() {
    std::vector<books::BookRow> rows;
    if (!listread::guarded(QStringLiteral("장부 목록"), [&] {
            rows = books::BookStore(dbmdl_f).list(
                settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")));
        }))
        return false;
    FillCashBooks(rows);
    return true;
}

// Replaces the whole list and keeps the order the store gave. bo_SelLine is a position in this
// grid and is not adjusted here, so a caller has to set or restore it afterwards.
void TExpenseManagement_f::FillCashBooks(const std::vector<books::BookRow>& rows) {
    ui::GridData& g = boGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const books::BookRow& b : rows) {
        books::setBookRow(g, g.appendRecord(), {c1No, c1Code, c1Name, c1Type, c1PrBalance, c1Memo},
                          b);
    }
    g.endUpdate();
}

// Asks about unsaved input before the read, because choosing the first book overwrites the panel.
// A yes clears InputCheck, so the check inside chooseBook finds nothing unsaved and the user is
// not asked twice.
void TExpenseManagement_f::ListCashBooks() {
    if (!mayLeavePanel(ui::Leaving::Search)) return;
    if (!lookup::guarded([this] {
            FillCashBooks(books::BookStore(dbmdl_f).list(
                settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby"))));
        }))
        return;
    if (boGrid1->data().recordCount() > 0) chooseBook(0);
}

void TExpenseManagement_f::SearchCashBooks() {
    if (!mayLeavePanel(ui::Leaving::Search)) return;
    const bool byCode = cmb_find->currentIndex() == 1;
    // The field decides both the comparison and the length limit handed to the search: a code and
    // a name have different byte limits. The lambda uses the text t that the search hands it, not
    // the raw text of the edit box.
    if (!lookup::search(edt_find->text(), byCode ? lookup::kCodeBytes : lookup::kNameBytes,
                        [&](const QString& t) {
                            FillCashBooks(books::BookStore(dbmdl_f).list(
                                settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")), t,
                                byCode ? books::BookSearch::Code : books::BookSearch::Name));
                        }))
        return;
    if (boGrid1->data().recordCount() > 0) {
        chooseBook(0);
    } else {
        // No book listed: the panel shows none either, nor the rows of the book it showed.
        ClearBookPanel();
        ac_bo_sav->setEnabled(false);
        bo_SelLine = -1;
        // ClearBookPanel has just set bo_no to 0, so this call queries nothing: it empties the row
        // grid and writes the totals of an empty result.
        ListBookRows();
        edt_find->setFocus();
        edt_find->selectAll();
    }
}

// Makes one record of the book list the current book. The panel and the rows below are both read
// by bo_no, so it is set before ShowBookFields and ListBookRows run. If the user declines to drop
// unsaved input, neither bo_no nor bo_SelLine has changed yet and only the highlighted row has to
// be put back.
void TExpenseManagement_f::chooseBook(int record) {
    const ui::GridData& g = boGrid1->data();
    if (int(g.number(record, c1No)) != bo_no && !mayLeavePanel(ui::Leaving::Move)) {
        // No: the list's current row stays the book the panel holds.
        if (bo_SelLine >= 0 && bo_SelLine < g.recordCount())
            boGrid1->treeView()->setCurrentIndex(boGrid1->model()->index(bo_SelLine, 0));
        else
            boGrid1->treeView()->setCurrentIndex(QModelIndex());
        return;
    }
    bo_SelLine = record;
    bo_no = int(g.number(record, c1No));
    bo_code = g.text(record, c1Code);
    boGrid1->treeView()->setCurrentIndex(boGrid1->model()->index(record, 0));
    ShowBookFields();
    // The panel shows the chosen book read-only: a 새 or 수정 begun before has ended.
    InputCheck.clear();
    typed_.clear();
    ac_bo_sav->setEnabled(false);
    ListBookRows();
}

void TExpenseManagement_f::btn_alldateClick() {
    dates_->showAll();
}

// Reads the rows of book bo_no for the chosen period and fills boGrid2 and the totals. The old
// rows, pager and failure mark go first, so that nothing of the former book outlives a failed
// read. The row selection is reset too, since positions in the old list mean nothing in the new
// one.
void TExpenseManagement_f::ListBookRows() {
    // With no book chosen there is nothing to list: number 0 is the rows of deleted books.
    rows_.clear();
    pager_.reset();
    pageFailed_ = false;
    const QDateTime now =
        programState().nowdate.isValid() ? programState().nowdate : QDateTime::currentDateTime();
    const QString today = now.date().toString(kExpenseDateFormat);
    books::CashTotals t;
    // A list that cannot be read shows nothing rather than another book's rows or old balances.
    if (bo_no != 0)
        listread::guarded(QStringLiteral("금전출납 내역"), [&] {
            const QString start = startText(), end = endText();
            auto pager =
                std::make_unique<books::CashBookPager>(dbmdl_f, bo_no, start, end, kFirstPage);
            std::vector<books::CashRow> first;
            pager->next(first);
            // A period longer than the first page has its totals summed by the database, over
            // rows not read yet.
            const books::CashTotals totals =
                pager->atEnd() ? books::totalsOf(first, today) : pager->totals(today);
            // The results are handed to the members last, after the reads that can throw. If the
            // totals fail after the first page was read, rows_ and pager_ are still empty, and the
            // user sees an empty list instead of rows with totals that do not belong to them.
            rows_ = std::move(first);
            pager_ = std::move(pager);
            t = totals;
        });
    ui::GridData& g = boGrid2->data();
    g.beginUpdate();
    g.setRecordCount(0);
    // Removes the mark that a failed page read may have left on the previous list; wholeList would
    // otherwise go on refusing to print or export.
    g.setCutShort(false);
    // The grid asks for more rows only of a list that has more than its first page.
    if (listPartial()) {
        g.hasMore = [this] { return listPartial(); };
        g.fetchMore = [this] { readOn(false); };
        g.fetchAll = [this] { readOn(true); };
    } else {
        // The functions of an earlier, longer list are dropped, so the grid does not ask for more
        // rows of a list that is already complete.
        g.hasMore = {};
        g.fetchMore = {};
        g.fetchAll = {};
    }
    appendRows(0);
    g.endUpdate();
    // A list the clerk sorted, grouped or filtered shows every row of the period that way.
    if (g.needsAllRows()) g.completeRows();
    bo2_SelLine = -1;
    SelectNO = 0;

    ui::GridData& s = sumGrid1->data();
    s.beginUpdate();
    s.setRecordCount(0);
    // This order must match the order of the values in t.income and t.expense: day, month, year,
    // period. The first record takes the income values and the second the expense values.
    const int cols[4] = {cSumDay, cSumMonth, cSumYear, cSumPeriod};
    for (int line = 0; line < 2; ++line) {
        const int r = s.appendRecord();
        s.setText(r, cSumCaption, line == 0 ? QStringLiteral("수입") : QStringLiteral("지출"));
        for (int i = 0; i < 4; ++i) s.setNumber(r, cols[i], line == 0 ? t.income[i] : t.expense[i]);
    }
    s.endUpdate();
}

// Adds rows_[from] and what follows to the end of the grid, keeping record n equal to rows_[n],
// which cell colours and row selection rely on. With from = 100 and 300 rows in memory, 200
// records are added for rows 100 to 299. The std::min keeps the unsigned subtraction from wrapping
// round when from is larger than the number of rows: the result is then 0.
void TExpenseManagement_f::appendRows(size_t from) {
    ui::GridData& g = boGrid2->data();
    int r = g.beginAppend(int(rows_.size() - std::min(from, rows_.size())));
    for (size_t i = from; i < rows_.size(); ++i, ++r) {
        const books::CashRow& c = rows_[i];
        g.setNumber(r, c2No, c.row.no);
        g.setText(r, c2Date, c.row.date);
        g.setText(r, c2Acount, c.item);
        g.setText(r, c2Memo, c.row.jukyo);
        g.setText(r, c2Link, c.link);
        // A row moves money one way only: the other column stays empty, not 0.
        g.setNumber(r, c2Income, c.income.value_or(std::numeric_limits<double>::quiet_NaN()));
        g.setNumber(r, c2Expense, c.expense.value_or(std::numeric_limits<double>::quiet_NaN()));
        g.setNumber(r, c2Balance, c.balance);
        g.setText(r, c2Kind, c.row.kind);
        g.setNumber(r, c2WriteNo, c.row.write_no);
        g.setNumber(r, c2Skey, c.row.skey);
        g.setText(r, c2Enable, c.enable);
    }
    g.endAppend();
}

// Printing and export need the full period, not just the part scrolled to, so the remaining rows
// are read first. If that read failed, the list is marked as cut short, the user is told, and
// false stops the caller from putting out a partial list as if it were complete.
bool TExpenseManagement_f::wholeList() {
    ui::GridData& g = boGrid2->data();
    g.completeRows();
    if (!g.isCutShort()) return true;
    ui::information(ui::GridData::cutShortText());
    return false;
}

// True while the database still has rows of the period to read. A failed page counts as the end,
// so the grid does not repeat the failing read at each scroll; ListBookRows clears the failure and
// starts afresh.
bool TExpenseManagement_f::listPartial() const {
    return pager_ && !pager_->atEnd() && !pageFailed_;
}

// Reads further rows into rows_ and shows them: one page when the user scrolls, or the remainder
// in a single read when whole is true, which sets the page size to 0. The old size of rows_ is
// noted before the read, so only what was added goes to the grid. A failure still reaches
// appendRows, which then adds whatever arrived before it, possibly nothing.
void TExpenseManagement_f::readOn(bool whole) {
    if (!listPartial()) return;
    const size_t from = rows_.size();
    try {
        if (whole) pager_->setPageRows(0);
        pager_->next(rows_);
        // Who scrolls on wants more: each page is twice the last, up to a limit.
        if (!whole) pager_->setPageRows(std::min(pager_->pageRows() * 2, kLargestPage));
    } catch (const std::exception& e) {
        // The list stays as far as it was read; no further page is asked for.
        pageFailed_ = true;
        boGrid2->data().setCutShort(true);
        ui::error(QStringLiteral("금전출납 내역의 나머지를 읽지 못했습니다."), db::details(e));
    }
    appendRows(from);
}

// Keeps both the position, which finds the row in rows_, and the row's number, where 0 means that
// none is selected. rowOfThisBook requires both.
void TExpenseManagement_f::selectRow(int record) {
    bo2_SelLine = record;
    SelectNO = int(boGrid2->data().number(record, c2No));
}

// chosen points into rows_, so the delete has to be finished before reloadAfterWrite empties that
// vector. A row with scope None ends the work without a question.
void TExpenseManagement_f::ac_delExecute() {
    const books::CashRow* chosen = rowOfThisBook(QStringLiteral("삭제"));
    if (!chosen) return;
    const books::CashRow& row = *chosen;
    const books::DeleteScope scope = books::deleteScopeOf(row);
    if (scope == books::DeleteScope::None) return;
    books::CashBook book(dbmdl_f);
    QString question = QStringLiteral("정말로 삭제 하시겠습니까?");
    if (scope == books::DeleteScope::EntryTransfers) {
        // One transfer takes every transfer of its entry with it, in both books: say so.
        int n = 0;
        if (!listread::guarded(QStringLiteral("금전이동 내역"),
                               [&] { n = book.transferRowsOfEntry(row.row.skey); }))
            return;
        // A transfer has one row in each of its two books, so n rows are n / 2 transfers. With n =
        // 2 the chosen transfer is the only one and the plain question is enough; with n = 4 the
        // text speaks of 2 transfers and 4 rows.
        if (n > 2)
            question =
                QStringLiteral(
                    "이 거래와 함께 작성된 금전이동 %1건(양쪽 장부의 %2행)이 모두 삭제됩니다.\n")
                    .arg(n / 2)
                    .arg(n) +
                question;
    }
    if (!ui::confirm(question)) return;
    // Filled only when the delete succeeded, and alive until the end of the method, so it covers
    // the reload below. The reload also follows a failed delete, which brings the list back to
    // what the database holds.
    std::optional<listread::AfterSave> removed;
    try {
        book.remove(row);
        removed.emplace(QStringLiteral("삭제했습니다."));
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("삭제하지 못했습니다."), e), db::details(e));
    }
    // The balances of every other row and the book's present balance change with it.
    reloadAfterWrite();
}

// Reads the book list again for the new balances and then the rows of the same book, as bo_no is
// left alone. Filling the list loses its current row, so the position is noted before and restored
// after. The search text is cleared because the list now holds the unfiltered books. No row is
// selected afterwards.
void TExpenseManagement_f::reloadAfterWrite() {
    const int keep = bo_SelLine;
    if (!ReadCashBooks()) return;
    if (keep >= 0 && keep < boGrid1->data().recordCount())
        boGrid1->treeView()->setCurrentIndex(boGrid1->model()->index(keep, 0));
    ListBookRows();
    edt_find->clear();
    edt_find->setFocus();
}

namespace books {

// Finds the top left corner for the entry form, in screen coordinates: under the panel if the form
// fits there, else to its right, else centred on the window. QRect's bottom and right are the last
// pixel inside, hence the + 1 and - 1. With a panel bottom of 399 the form starts at 404; 500
// high, it ends at 903 and fits a screen whose bottom is 1039.
QPoint entryFormPlace(const QRect& panel, const QRect& window, const QSize& form,
                      const QRect& available) {
    constexpr int kGap = 4;
    // Moved back inside the screen along one axis, never past its start.
    auto within = [](int at, int size, int first, int last) {
        // On a screen from 0 to 1919, a form 400 wide wanted at 1700 moves back to 1520. One 2200
        // wide would come to -280 and is held at 0, so that its beginning stays visible.
        return std::max(first, std::min(at, last - size + 1));
    };
    const int centredLeft = window.center().x() - form.width() / 2;
    const int centredTop = window.center().y() - form.height() / 2;
    const int below = panel.bottom() + 1 + kGap;
    if (below + form.height() - 1 <= available.bottom())
        return {within(centredLeft, form.width(), available.left(), available.right()), below};
    const int right = panel.right() + 1 + kGap;
    if (right + form.width() - 1 <= available.right())
        return {right, within(centredTop, form.height(), available.top(), available.bottom())};
    return {within(centredLeft, form.width(), available.left(), available.right()),
            within(centredTop, form.height(), available.top(), available.bottom())};
}

}  // namespace books

// The fields, the window and the screen each have their own coordinates, so everything is mapped
// to the screen before it is compared. Without a screen the form stays where it is.
void TExpenseManagement_f::placeEntryForm(QDialog* form) const {
    auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    // The panel reaches from its first field down to the sums under it.
    const QRect panel = onScreen(edt_name).united(onScreen(sumGrid1));
    const QRect window(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* s = screen();
    if (!s) return;
    // The form's frame, which the window system adds around it, counts as the form.
    const QSize frame = form->frameGeometry().size() - form->geometry().size();
    form->move(books::entryFormPlace(panel, window, form->size() + frame, s->availableGeometry()));
}

// Opens the entry dialog for the chosen book, for a new entry or for the selected one. With
// existing true, bo2_SelLine must be a valid index into rows_; ac_edtExecute ensures this through
// rowOfThisBook. The lists are read again even if nothing was stored.
void TExpenseManagement_f::runEntry(bool existing) {
    books::EntryRequest r;
    r.direction = gerae == u"I" ? books::Direction::Income : books::Direction::Expense;
    r.existing = existing;
    const ui::GridData& g = boGrid1->data();
    if (bo_SelLine >= 0 && bo_SelLine < g.recordCount()) {
        r.book = {bo_no, g.text(bo_SelLine, c1Code), g.text(bo_SelLine, c1Name),
                  g.text(bo_SelLine, c1Type)};
        r.prbalance = g.number(bo_SelLine, c1PrBalance);
        r.memo = g.text(bo_SelLine, c1Memo);
    }
    if (existing) r.skey = rows_[bo2_SelLine].row.skey;
    bool stored = false;
    {
        TExpense_f dialog(this);
        dialog.setRequest(r);
        // For an existing entry gerae may still hold the direction of an earlier one, so it is
        // replaced by the direction the dialog has after taking the request.
        gerae = books::directionLetter(dialog.direction());
        placeEntryForm(&dialog);
        ui::runModal(&dialog);
        stored = dialog.stored();
    }
    // A list that cannot be read again after a stored entry says that the entry is stored.
    std::optional<listread::AfterSave> saved;
    if (stored) saved.emplace(QStringLiteral("금전출납 내역을 저장했습니다."));
    reloadAfterWrite();
}

void TExpenseManagement_f::ac_suipExecute() {
    startNewEntry(QStringLiteral("I"));
}

void TExpenseManagement_f::ac_jichulExecute() {
    startNewEntry(QStringLiteral("J"));
}

// Shared by 수입 ("I") and 지출 ("J"). The right is checked first, then that a book is chosen; gerae
// must be set before runEntry, which takes the direction from it.
void TExpenseManagement_f::startNewEntry(const QString& direction) {
    if (!workrights::mayInsert()) return;
    if (bo_no == 0) {
        ui::information(QStringLiteral("장부를 선택한 후 작업을 진행하시오."));
        return;
    }
    gerae = direction;
    click = QStringLiteral("button");
    runEntry(false);
}

// Returns the selected row if it may be changed from this book, or null when the work must stop.
// An enable value of "N" marks a row written from another book, and the message names that book
// from link. The pointer leads into rows_ and is good only until the rows are listed again or
// further pages are added.
const books::CashRow* TExpenseManagement_f::rowOfThisBook(const QString& work) const {
    if (!workrights::mayEdit(work)) return nullptr;
    if (SelectNO == 0 || bo2_SelLine < 0 || bo2_SelLine >= int(rows_.size())) {
        ui::information(work +
                        QStringLiteral("할 거래를 먼저 선택(클릭)하시고 수정 작업을 진행하시오."));
        return nullptr;
    }
    const books::CashRow& row = rows_[bo2_SelLine];
    if (row.enable == u"N") {
        ui::information(row.link + QStringLiteral("에서 작성된 거래 입니다.\n해당 장부에서 ") +
                        work + QStringLiteral(" 작업을 진행하십시오."));
        return nullptr;
    }
    return &row;
}

void TExpenseManagement_f::ac_edtExecute() {
    const books::CashRow* row = rowOfThisBook(QStringLiteral("수정"));
    // Rows marked "N" were already explained to the user by rowOfThisBook; any other value than
    // "Y" ends here without a message.
    if (!row || row->enable != u"Y") return;
    click = QStringLiteral("grid");
    runEntry(true);
}

// The right is checked before wholeList, so a user who may not print does not set off the reading
// of a long period. With no book selected the title carries no name.
void TExpenseManagement_f::ac_printExecute() {
    if (!reportright::mayReport(reportright::Tell::Error)) return;
    TPrintStyle& style = landscapePrintStyle();
    const ui::GridData& g = boGrid1->data();
    const QString name =
        bo_SelLine >= 0 && bo_SelLine < g.recordCount() ? g.text(bo_SelLine, c1Name) : QString();
    if (!wholeList()) return;
    printpreview::GridPrint(
        boGrid2->data(), style, name + QStringLiteral(" 장부"),
        settingsrow::text(dbmdl_f, QStringLiteral("my_name")),
        {QStringLiteral("조회 기간 : ") + startText() + QStringLiteral(" ~ ") + endText()}, this);
}

void TExpenseManagement_f::ac_excelExecute() {
    if (!reportright::mayReport(reportright::Tell::Information)) return;
    if (!wholeList()) return;
    gridexport::GridExcelExport(boGrid2->data(), QStringLiteral("금전출납장"));
}

// Loads the book twice over: into panel_ as the values a later save is compared with, and into the
// fields for the user. If the read throws, panel_ forgets its values, so those of an earlier book
// are not used for comparison. A book that is not found leaves the fields and the mode as they
// are.
void TExpenseManagement_f::ShowBookFields() {
    std::optional<books::BookRow> b;
    try {
        // The written columns as stored, read before the fields show them: a save of the panel
        // compares them under the book's lock, so that another user's change is never put back.
        if (panel_.load(bo_no)) b = books::BookStore(dbmdl_f).read(bo_no);
    } catch (const std::exception& e) {
        panel_.forget();
        ui::error(db::userText(QStringLiteral("장부를 읽지 못했습니다."), e), db::details(e));
        return;
    }
    if (!b) return;
    books::showBook({edt_code, edt_name, cmb_type, ced_bgbalance, edt_memo}, *b);
    panel_.setMode(masterentry::Mode::Selected);
}

// Empties the panel and forgets the chosen book, so the caller must take what it still needs from
// bo_no or bo_code beforehand. The totals keep two blank records, one for income and one for
// expense. The rows in boGrid2 are not touched; callers that must empty them do so themselves.
void TExpenseManagement_f::ClearBookPanel() {
    bo_no = 0;
    typed_.clear();
    panel_.forget();
    panel_.setMode(masterentry::Mode::Idle);
    bo_code.clear();
    edt_code->clear();
    edt_name->clear();
    cmb_type->setCurrentIndex(0);
    ced_bgbalance->setValue(money::Won(0));
    edt_memo->clear();
    ui::GridData& s = sumGrid1->data();
    s.beginUpdate();
    s.setRecordCount(0);
    s.appendRecord();
    s.appendRecord();
    s.endUpdate();
}

void TExpenseManagement_f::ac_bo_newExecute() {
    if (!workrights::mayInsert()) return;
    InputCheck = QStringLiteral("ins");
    panel_.setMode(masterentry::Mode::New);
    // The code of the list's current record is the starting point for the suggested code. It stays
    // empty when no record is current, and nextCode then has no start to go by.
    std::optional<QString> start;
    if (boGrid1->currentRecord() >= 0)
        start = boGrid1->data().text(boGrid1->currentRecord(), c1Code);
    ClearBookPanel();
    bo_SelLine = bo2_SelLine = -1;
    SelectNO = 0;
    gerae.clear();
    click.clear();
    rows_.clear();
    boGrid2->data().setRecordCount(0);
    edt_code->setText(books::BookStore(dbmdl_f).nextCode(start, chb_fill->isChecked()));
    // The snapshot is taken after the suggested code has been filled in, so an untouched new book
    // does not count as unsaved input.
    typed_.take(panelControls());
    ac_bo_sav->setEnabled(true);
    edt_name->setFocus();
}

void TExpenseManagement_f::ac_bo_edtExecute() {
    if (!workrights::mayEdit()) return;
    InputCheck = QStringLiteral("edt");
    panel_.setMode(masterentry::Mode::Editing);
    // The snapshot holds the fields as they stand before the user types; unsaved() compares
    // against it.
    typed_.take(panelControls());
    ac_bo_sav->setEnabled(true);
    edt_name->setFocus();
}

// Saves the panel as a new book ("ins") or as a change to book bo_no ("edt"); in any other state
// it just moves the focus to 새. The checks and the write are handed over as steps in s and run by
// panel_.save. After a save the list is read again and the book is looked up by its number,
// because a new name or code can change its place.
void TExpenseManagement_f::ac_bo_savExecute() {
    const bool isNew = InputCheck == u"ins", isEdit = InputCheck == u"edt" && bo_no != 0;
    if (!isNew && !isEdit) {
        ac_bo_new->setFocus();
        return;
    }
    if (!ced_bgbalance->commitText()) {
        ced_bgbalance->setFocus();
        return;
    }
    // The panel's insert right governs new books, its edit right changes; the entry checks each.
    panel_.setMode(isNew ? masterentry::Mode::New : masterentry::Mode::Editing);
    books::BookStore store(dbmdl_f);
    books::BookRow row;
    row.no = isEdit ? bo_no : 0;
    row.code = edt_code->text();
    row.name = edt_name->text();
    row.type = QString::number(cmb_type->currentIndex() + 1);
    row.bgbalance = ced_bgbalance->value().toDouble();
    row.memo = edt_memo->text();
    // Codes are compared in the length the table keeps. A longer code is cut first, so that two
    // codes differing only past the limit are recognised as duplicates.
    const QString storedCode = text::ansiCut(row.code, books::kCodeBytes);
    masterentry::SaveSteps s;
    s.requiredFilled = !row.code.isEmpty() && !row.name.isEmpty();
    s.requiredMessage = QStringLiteral(
        "입력해야 할 곳이 모두 입력되지 않았습니다.\n [*] 가 있는 곳은 모두 입력하여야 합니다.");
    s.texts = {row.code, row.name, row.memo};
    s.duplicateMessage =
        QStringLiteral("코드 중복입니다.\n코드를 확인하시고 새로운 코드로 등록하십시오.");
    int newNo = 0;
    if (isNew) {
        s.duplicate = [&] { return store.codeTaken(storedCode); };
        s.write = [&] { newNo = store.insert(row); };
    } else {
        // The duplicate check is set only if the code changed. A book that keeps its code and gets
        // a new memo would otherwise have its own code to reckon with; for a changed code bo_no is
        // passed along for the same reason.
        if (storedCode != bo_code) s.duplicate = [&] { return store.codeTaken(storedCode, bo_no); };
        s.write = [&] { store.update(row); };
        // Another user changed the book meanwhile: the user may see it as now stored.
        s.reload = [this] {
            ShowBookFields();
            InputCheck.clear();
            typed_.clear();
            ac_bo_sav->setEnabled(false);
        };
    }
    const masterentry::Outcome o = panel_.save(s);
    // InputCheck and the snapshot are left alone here, so the user can correct the code and press
    // 저장 again without losing the other fields.
    if (o == masterentry::Outcome::Duplicate) {
        edt_code->setFocus();
        return;
    }
    if (o != masterentry::Outcome::Saved) return;
    typed_.clear();  // saved: nothing typed is left to lose
    // A new book has its number only from the insert, while a changed one keeps bo_no.
    const int key = isNew ? newNo : bo_no;
    {
        const listread::AfterSave saved(QStringLiteral("장부를 저장했습니다."));
        if (!ReadCashBooks()) return;
    }
    const ui::GridData& g = boGrid1->data();
    for (int r = 0; r < g.recordCount(); ++r)
        if (int(g.number(r, c1No)) == key) {
            bo_SelLine = r;
            bo_no = key;
            bo_code = g.text(r, c1Code);
            boGrid1->treeView()->setCurrentIndex(boGrid1->model()->index(r, 0));
        }
    // The book as stored is what its next edit is compared with.
    bo_no = key;
    ShowBookFields();
    ac_bo_new->setFocus();
}

// The fields whose changes count as unsaved. The snapshot and the later comparison both use this
// list, so a new panel field has to be added here to be protected. chb_fill is left out, since it
// only steers the suggested code and is not saved with the book.
QList<QWidget*> TExpenseManagement_f::panelControls() const {
    return {edt_name, edt_code, cmb_type, ced_bgbalance, edt_memo};
}

// Both conditions are needed: outside 새 and 수정 the panel merely shows a book, and during them
// nothing is at risk until a field differs from the snapshot.
bool TExpenseManagement_f::unsaved() const {
    return !InputCheck.isEmpty() && typed_.differs(panelControls());
}

// Returns true when the panel may be replaced. If the user agrees to discard, the edit is ended
// here, with the mode depending on whether a stored book is still loaded. The fields keep the
// typed text; showing another book or clearing the panel is up to the caller.
bool TExpenseManagement_f::mayLeavePanel(ui::Leaving leaving) {
    if (!unsaved()) return true;
    if (!ui::mayDiscard(true, leaving)) return false;
    InputCheck.clear();
    typed_.clear();
    panel_.setMode(panel_.loaded().no != 0 ? masterentry::Mode::Selected : masterentry::Mode::Idle);
    ac_bo_sav->setEnabled(false);
    return true;
}

// The 종료 path through ac_ext also arrives here, as that button calls close(). Ignoring the event
// keeps the window open with its input, and the base class handles the close only once nothing is
// left to lose or the user has agreed.
void TExpenseManagement_f::closeEvent(QCloseEvent* e) {
    if (!ui::mayDiscard(unsaved())) {
        e->ignore();
        return;
    }
    PeriodListWindow::closeEvent(e);
}
