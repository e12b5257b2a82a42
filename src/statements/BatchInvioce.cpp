/*
 * Lists the deals of a period in an upper grid, shows the product lines of the clicked deal below,
 * and issues statements for the ticked deals in one run. The vector rows_ is the working copy: the
 * query fills it, ticks in the grid are written back to it, and the totals and the issuing read
 * it, so grid record n must stay rows_[n]. Loading, counting and issuing are done by
 * statements::BatchStatementIssue; the code here keeps the widgets in step with it. The run takes
 * place inside the click on btn_print and pumps events as it goes, so running_ guards against
 * re-entry and bm_exit carries the stop request.
 */
#include "statements/BatchInvioce.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/deal/StatementPrinter.h"
#include "common/grid/GridColumns.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "deals/DetailGrids.h"
#include "platform/db/Rows.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"
#include "statements/StatementIssue.h"

// The window constructed last; its destructor sets this back to null.
TBatchInvioce_f* BatchInvioce_f = nullptr;

namespace {
// The period's two dates go to the query as text in this form, for example 2024-03-05.
const QString kDate = QStringLiteral("yyyy-MM-dd");
}  // namespace

// Builds the widgets, sets their starting values and only then connects the signals, so the
// initial setChecked and setCurrentIndex calls set off no handler. No query runs here: the list
// stays empty until btn_view is clicked.
TBatchInvioce_f::TBatchInvioce_f(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BatchInvioce_f"));
    setWindowTitle(QStringLiteral("거래명세서 일괄 발행"));
    resize(1000, 640);
    auto* v = new QVBoxLayout(this);
    v->addWidget(ui::titleLabel(QStringLiteral("거래명세서 일괄 발급"), this));

    auto* top = new QHBoxLayout;
    cmb_jong = new QComboBox(this);
    cmb_jong->setObjectName(QStringLiteral("cmb_jong"));
    // ac_inquierExecute casts the chosen index straight to statements::BatchKinds, so the order of
    // these items must follow the values of that enum.
    cmb_jong->addItems({QStringLiteral("모두"), QStringLiteral("매출, 반품입고"),
                        QStringLiteral("매입, 반품출고")});
    cmb_jong->setCurrentIndex(1);
    period = new PeriodShortcutPanel(this);
    btn_view = ui::button(this, "btn_view", QStringLiteral("조회"));
    top->addWidget(cmb_jong);
    top->addWidget(period);
    top->addWidget(btn_view);
    auto* all = new QGroupBox(QStringLiteral("일괄적용"), this);
    auto* allL = new QHBoxLayout(all);
    cbx_check = new QCheckBox(QStringLiteral("전체선택"), all);
    cbx_check->setObjectName(QStringLiteral("cbx_check"));
    cbx_check->setChecked(true);
    allL->addWidget(cbx_check);
    top->addWidget(all);
    auto* issue = new QGroupBox(QStringLiteral("발급"), this);
    auto* issueL = new QHBoxLayout(issue);
    cmb_preview = new QComboBox(issue);
    cmb_preview->setObjectName(QStringLiteral("cmb_preview"));
    // ac_prtExecute takes index 0 as preview and anything else as direct printing; the order
    // matters there and where the starting mode is set below.
    cmb_preview->addItems({QStringLiteral("미리보기"), QStringLiteral("바로인쇄")});
    btn_print = ui::button(issue, "btn_print", QStringLiteral("발급"));
    btn_cnc = ui::button(issue, "btn_cnc", QStringLiteral("취소"));
    btn_cnc->hide();
    issueL->addWidget(cmb_preview);
    issueL->addWidget(btn_print);
    issueL->addWidget(btn_cnc);
    top->addWidget(issue);
    top->addStretch(1);
    btn_ext = ui::button(this, "btn_ext", QStringLiteral("닫기"));
    top->addWidget(btn_ext);
    v->addLayout(top);

    using namespace gridcolumns;
    cxGrid1 = deals::gridView(this, "cxGrid1");
    {
        ui::GridData& g = cxGrid1->data();
        gCount = shown(g, "cxGrid1TV1count", QStringLiteral("No"), 40);
        g.column(gCount).numeric = true;
        gChoice = shown(g, "cxGrid1TV1choice", QStringLiteral("선택"), 40);
        g.column(gChoice).numeric = true;
        g.column(gChoice).editor = ui::CellEditor::Check;
        gDate = shown(g, "cxGrid1TV1date", QStringLiteral("거래일자"), 80);
        gGubun = shown(g, "cxGrid1TV1gubun", QStringLiteral("구분"), 45);
        gCucode = shown(g, "cxGrid1TV1cucode", QStringLiteral("코드"), 60);
        gCuname = shown(g, "cxGrid1TV1cuname", QStringLiteral("거래처명"), 130);
        gDacode = shown(g, "cxGrid1TV1dacode", QStringLiteral("코드"), 50);
        gDaname = shown(g, "cxGrid1TV1daname", QStringLiteral("사원명"), 70);
        gJukyo = shown(g, "cxGrid1TV1jukyo", QStringLiteral("적요"), 180);
        gSalesum = deals::moneyColumn(g, "cxGrid1TV1salesum", QStringLiteral("거래액"), 90,
                                      deals::wonFormat());
        gMemo = shown(g, "cxGrid1TV1memo", QStringLiteral("메모"), 200);
        gNo = hiddenKey(g, "cxGrid1TV1no");
        // The deal's kind code, kept out of sight so that cellStyle can find the style of a row
        // from the grid alone.
        gGbcode = hiddenText(g, "cxGrid1TV1gbcodefirst");
        // Only the kind and amount cells are styled, each with its own style from the deal kind. A
        // code that deal::kind does not know gives null, the same answer as for the other columns.
        g.cellStyle = [this](int row, int col) -> const ui::CellStyle* {
            if (col != gGubun && col != gSalesum) return nullptr;
            const deal::Kind* k = deal::kind(cxGrid1->data().text(row, gGbcode));
            return k ? deals::sharedStyle(col == gGubun ? k->kindStyle : k->amountStyle) : nullptr;
        };
        // Copies the tick the user has just changed into rows_, which is what gets counted and
        // issued; without this the change would show in the grid only. The range check keeps a row
        // number outside the list from touching rows_.
        g.edited = [this](int row) {
            if (row >= 0 && row < int(rows_.size()))
                rows_[row].chosen = cxGrid1->data().number(row, gChoice) != 0;
            CountChosenHeaders();
        };
        cxGrid1->setShowGroupByBox(false);
        cxGrid1->applyArrangement();
    }
    cxGrid2 = deals::gridView(this, "cxGrid2");
    {
        ui::GridData& g = cxGrid2->data();
        lCode = shown(g, "cxGrid2TV1code", QStringLiteral("코드"), 70);
        lPummyung = shown(g, "cxGrid2TV1pummyung", QStringLiteral("품명"), 180);
        lGukuk = shown(g, "cxGrid2TV1gukuk", QStringLiteral("규격"), 90);
        lDanwi = shown(g, "cxGrid2TV1danwi", QStringLiteral("단위"), 50);
        const ui::NumberFormat won = deals::wonFormat();
        // Quantity and unit price take their number format from separate preferences; the three
        // amounts share the won format.
        lSu = deals::moneyColumn(g, "cxGrid2TV1su", QStringLiteral("수량"), 70,
                                 deals::preferenceFormat("ki_sosu_su"));
        lDan = deals::moneyColumn(g, "cxGrid2TV1dan", QStringLiteral("단가"), 80,
                                  deals::preferenceFormat("ki_sosu_dan"));
        lGum = deals::moneyColumn(g, "cxGrid2TV1gum", QStringLiteral("금액"), 90, won);
        lVat = deals::moneyColumn(g, "cxGrid2TV1vat", QStringLiteral("세액"), 80, won);
        lSum = deals::moneyColumn(g, "cxGrid2TV1sum", QStringLiteral("합계"), 90, won);
        cxGrid2->setShowGroupByBox(false);
        cxGrid2->applyArrangement();
    }
    auto* split = new QSplitter(Qt::Vertical, this);
    auto* upper = new QWidget(split);
    auto* upperL = new QVBoxLayout(upper);
    upperL->setContentsMargins(0, 0, 0, 0);
    upperL->addWidget(cxGrid1, 1);
    auto* counts = new QHBoxLayout;
    lab_count = new QLabel(QStringLiteral("0/0"), upper);
    lab_count->setObjectName(QStringLiteral("lab_count"));
    lab_AmountSum = new QLabel(QStringLiteral("0"), upper);
    lab_AmountSum->setObjectName(QStringLiteral("lab_AmountSum"));
    counts->addWidget(new QLabel(QStringLiteral("선택 건수"), upper));
    counts->addWidget(lab_count);
    counts->addSpacing(20);
    counts->addWidget(new QLabel(QStringLiteral("선택 금액"), upper));
    counts->addWidget(lab_AmountSum);
    counts->addStretch(1);
    upperL->addLayout(counts);
    split->addWidget(upper);
    split->addWidget(cxGrid2);
    // Extra height is shared 3 to 1 in favour of the deal list: of 400 added pixels about 300 go
    // to the upper part.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    v->addWidget(split, 1);

    // FormShow: the working date both ends, the mode from ga_preview, an empty list.
    const QDate today = workingDate();
    period->setPeriod(today, today);
    cmb_preview->setCurrentIndex(statement::previewPreferred() ? 0 : 1);
    connect(btn_view, &QPushButton::clicked, this, &TBatchInvioce_f::ac_inquierExecute);
    connect(btn_print, &QPushButton::clicked, this, &TBatchInvioce_f::ac_prtExecute);
    connect(btn_cnc, &QPushButton::clicked, this, &TBatchInvioce_f::ac_cncExecute);
    connect(btn_ext, &QPushButton::clicked, this, &TBatchInvioce_f::reject);
    // Sets every row first and counts once at the end, since setChoice itself leaves the totals
    // alone.
    connect(cbx_check, &QCheckBox::toggled, this, [this](bool on) {
        for (int r = 0; r < int(rows_.size()); ++r) setChoice(r, on);
        CountChosenHeaders();
    });
    connect(cxGrid1->treeView(), &QTreeView::clicked, this, [this] { LoadHeaderLines(); });
    btn_view->setFocus();
    BatchInvioce_f = this;
}

// Clears the global pointer only while it still names this window, so a window opened later keeps
// its own entry.
TBatchInvioce_f::~TBatchInvioce_f() {
    if (BatchInvioce_f == this) BatchInvioce_f = nullptr;
}

// Escape and the title bar's close button also end up here, because QDialog routes both through
// reject. During a run they can arrive through processEvents, while issue is still using rows_ and
// this window.
void TBatchInvioce_f::reject() {
    // The loop runs inside 발급: the window stays until it ends (취소 stops it).
    if (running_) return;
    QDialog::reject();
}

// Changes the tick in rows_ and in the grid together. The record must exist in both, and the
// caller has to call CountChosenHeaders afterwards.
void TBatchInvioce_f::setChoice(int record, bool chosen) {
    rows_[record].chosen = chosen;
    cxGrid1->data().setNumber(record, gChoice, chosen ? 1 : 0);
}

// Replaces the list with the deals of the chosen period and kinds. The result is read into a local
// vector first, so a failed query leaves the old list, its ticks and its totals as they were.
void TBatchInvioce_f::ac_inquierExecute() {
    if (running_) return;
    const statements::BatchKinds kinds = statements::BatchKinds(cmb_jong->currentIndex());
    std::vector<statements::BatchRow> rows;
    try {
        rows = statements::BatchStatementIssue(dbmdl_f).load(
            period->startdate->date().toString(kDate), period->enddate->date().toString(kDate),
            kinds, programState());
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("거래 목록을 읽지 못했습니다."), e), db::details(e));
        return;
    }
    // From here to endUpdate the grid is rebuilt in the order of rows_, which gives each record
    // the same index as its row.
    rows_ = std::move(rows);
    ui::GridData& g = cxGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const statements::BatchRow& b : rows_) {
        const int r = g.appendRecord();
        // Numbering starts at 1: record 0 shows 1.
        g.setNumber(r, gCount, r + 1);
        g.setNumber(r, gChoice, 1);
        g.setText(r, gDate, b.date);
        g.setText(r, gGubun, statements::batchKindText(b.kind));
        g.setText(r, gCucode, b.cucode);
        g.setText(r, gCuname, b.cunick);
        g.setText(r, gDacode, b.dacode);
        g.setText(r, gDaname, b.daname);
        g.setText(r, gJukyo, b.detail);
        g.setNumber(r, gSalesum, b.salesum);
        g.setText(r, gMemo, b.memo);
        g.setNumber(r, gNo, b.cs_no);
        // A null kind becomes empty text; converting it directly would give a string holding one
        // NUL character.
        g.setText(r, gGbcode, b.kind.isNull() ? QString() : QString(b.kind));
    }
    g.endUpdate();
    // No deal is picked in the new list, so the lines of the earlier one and its number are
    // dropped.
    cxGrid2->data().setRecordCount(0);
    SelectNO = 0;
    CountChosenHeaders();
}

// Works out the totals from rows_, not from the grid, so a tick must have reached rows_ before
// this is called. SelectedCount is also what ac_prtExecute asks about and tests for zero.
void TBatchInvioce_f::CountChosenHeaders() {
    SelectedCount = statements::BatchStatementIssue::chosenCount(rows_);
    lab_count->setText(statements::BatchStatementIssue::countText(rows_));
    lab_AmountSum->setText(statements::BatchStatementIssue::sumText(rows_));
}

// Fills the lower grid with the lines of the current deal. A click that leaves no valid current
// record changes nothing.
void TBatchInvioce_f::LoadHeaderLines() {
    const int r = cxGrid1->currentRecord();
    if (r < 0 || r >= int(rows_.size())) return;
    SelectNO = rows_[r].cs_no;
    ui::GridData& g = cxGrid2->data();
    try {
        // The + 0 makes the sort key a computed number instead of the bare column. The deal number
        // is bound as a parameter, not pasted into the text.
        const db::Rows lines =
            db::rows(*dbmdl_f->List_Transaction1,
                     QStringLiteral("select ch_pr_code, ch_pr_pummyung, ch_pr_gukuk, ch_pr_danwi, "
                                    "ch_salesu, ch_saledan, ch_salegum, ch_salevat, ch_salesum "
                                    "from maechul where ch_dno = :chdno order by ch_no + 0"),
                     {{QStringLiteral("chdno"), SelectNO}});
        g.beginUpdate();
        g.setRecordCount(0);
        for (const db::Row& l : lines) {
            const int x = g.appendRecord();
            g.setText(x, lCode, l.text("ch_pr_code").trimmed());
            g.setText(x, lPummyung, l.text("ch_pr_pummyung").trimmed());
            g.setText(x, lGukuk, l.text("ch_pr_gukuk").trimmed());
            g.setText(x, lDanwi, l.text("ch_pr_danwi").trimmed());
            g.setNumber(x, lSu, l.number("ch_salesu"));
            g.setNumber(x, lDan, l.number("ch_saledan"));
            g.setNumber(x, lGum, l.number("ch_salegum"));
            g.setNumber(x, lVat, l.number("ch_salevat"));
            g.setNumber(x, lSum, l.number("ch_salesum"));
        }
        g.endUpdate();
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("거래 품목을 읽지 못했습니다."), e), db::details(e));
    }
}

// Switches the window between idle and issuing: btn_print and btn_cnc take turns being visible.
// btn_view is among the disabled controls because a new query would replace rows_ while issue is
// working on it.
void TBatchInvioce_f::setRunning(bool on) {
    running_ = on;
    btn_print->setVisible(!on);
    btn_cnc->setVisible(on);
    for (QWidget* w : std::initializer_list<QWidget*>{btn_view, cmb_jong, period, btn_ext,
                                                      cmb_preview, cbx_check})
        w->setEnabled(!on);
}

// Only raises the flag. The run sees it the next time issue calls the callback that ac_prtExecute
// passes in, so the work in hand is not interrupted.
void TBatchInvioce_f::ac_cncExecute() {
    bm_exit = true;
}

// Asks for confirmation, runs the issue with the window in its running state, then reports the
// outcome. With nothing ticked the question still appears, but confirming it issues nothing.
void TBatchInvioce_f::ac_prtExecute() {
    if (running_) return;
    const bool preview = cmb_preview->currentIndex() == 0;
    if (!ui::confirm(statements::BatchStatementIssue::confirmation(SelectedCount, preview))) return;
    if (SelectedCount == 0) return;
    // A stop request left from an earlier run would otherwise end this one at the first callback.
    bm_exit = false;
    setRunning(true);
    statements::BatchStatementIssue::Run run;
    try {
        run = statements::BatchStatementIssue(dbmdl_f).issue(
            rows_, preview,
            [this] {
                // The run occupies the GUI thread, so a click on btn_cnc is delivered only when
                // events are pumped here. Reading bm_exit after that lets the click count in the
                // same call.
                QCoreApplication::processEvents();
                return bm_exit;
            },
            [this](int no) { SelectNO = no; }, this);
    } catch (const std::exception& e) {
        // The running state has to end on the failure path too: while running_ is set, reject
        // ignores every attempt to close the window.
        setRunning(false);
        ui::error(QStringLiteral("거래명세서 출력을 완료하지 못했습니다."), db::details(e));
        return;
    }
    setRunning(false);
    if (run.refused) {
        ui::information(run.message);
        return;
    }
    // Unlike a refusal, this message does not end the report: the unmarked deals below are still
    // checked, so two boxes can follow each other.
    if (!run.message.isEmpty()) ui::error(run.message, run.details);
    const std::vector<int> unmarked = run.unmarked();
    if (!unmarked.empty()) {
        QString details;
        // Gathers the details of all results, not just the unmarked ones, one per line and
        // skipping empty ones: "a", "" and "b" give "a", then "b".
        for (const auto& r : run.results)
            if (!r.details.isEmpty()) details += r.details + u'\n';
        ui::error(statements::unmarkedMessage(unmarked), details);
    }
}
