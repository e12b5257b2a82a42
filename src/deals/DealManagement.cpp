/*
 * Runs a window that pairs a customer list with the chosen customer's editable panel and his
 * ledger of deals for a period. Choosing or searching a customer sets cu_no, loads the panel from
 * the database and then reads the ledger into MaeGrid1, with totals in SumGrid1. Clicking a ledger
 * header makes it the selection that edit, delete and statement work on. The text flags cu_cl and
 * gr_cl tell whether a customer and a header are chosen, so the reset routines must run before the
 * flags are set again. Printing and workbook output reuse the ledger held in memory rather than
 * the dates now on screen.
 */
#include "deals/DealManagement.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/code/BusinessNumberBox.h"
#include "common/code/CodeWords.h"
#include "common/code/NextCode.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/deal/DealKind.h"
#include "common/entry/MasterFrame.h"
#include "common/grid/GridColumns.h"
#include "common/grid/GridExcelExport.h"
#include "common/grid/GridLayout.h"
#include "common/grid/PrintPreview.h"
#include "common/lookup/LookupRun.h"
#include "common/lookup/SearchBox.h"
#include "common/period/DateText.h"
#include "common/period/ListPeriod.h"
#include "common/period/PeriodShortcutPanel.h"
#include "common/program/ProgramState.h"
#include "common/progress/gauge.h"
#include "common/rights/WorkRights.h"
#include "common/window/ListRead.h"
#include "deals/DealManagementParts.h"
#include "deals/DealStore.h"
#include "deals/LedgerActions.h"
#include "deals/LedgerButtons.h"
#include "deals/LedgerCustomer.h"
#include "deals/LedgerOutput.h"
#include "deals/LedgerPrint.h"
#include "deals/LedgerStatements.h"
#include "deals/LedgerTitleBar.h"
#include "deals/WorkbookFile.h"
#include "masterdata/CustomerPanel.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenFile.h"
#include "platform/os/OpenUrl.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"
#include "shell/main/main.h"

TDealManagement_f* DealManagement_f = nullptr;

using customerlookup::Row;
using namespace dealmanagement;

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
// A quiet NaN stands for "no amount" in a number cell, which keeps it apart from a real 0. NaN
// compares unequal even to itself, so a test for it needs std::isnan, not ==.
const double kEmpty = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The registrations are withdrawn with this form's own pointer, so that no opener or postal target
// is left pointing at a destroyed form. The global pointer is reset only when it still names this
// form; a second instance that took it over keeps it.
TDealManagement_f::~TDealManagement_f() {
    deal::unregisterOpener(kTag, this);
    deal::unregisterBatchOpener(kTag, this);
    postal::unregisterTarget(kPostalTag, this);
    if (DealManagement_f == this) DealManagement_f = nullptr;
}

// ClearCustomerPanel empties exactly these boxes and panelControls builds on them. edt_damdang is
// left out and handled separately in both places, because its text belongs together with the
// number in da_no.
QList<QLineEdit*> TDealManagement_f::panelEdits() const {
    return {edt_nick,       edt_code,      med_saupcode,  edt_name,     edt_daepyo,  edt_cpost,
            edt_cadd1,      edt_cadd2,     edt_uptae,     edt_jongmok,  edt_subcode, edt_tel1,
            edt_tel2,       edt_fax,       edt_cudamdang, edt_handphon, edt_email,   edt_memo,
            edt_cudamdang2, edt_handphon2, edt_email2};
}

// Qt sends a show event again after a hide or a restore. The shown_ flag lets FormShow run on the
// first one alone; otherwise a later show would clear the customer and the ledger being worked on.
// customerDeleted reads the same flag.
void TDealManagement_f::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

// The controls whose contents typed_ records and later compares. A new input field on the panel
// has to be added here, or a change made in it goes unnoticed when the window is closed.
QList<QWidget*> TDealManagement_f::panelControls() const {
    QList<QWidget*> l;
    for (QLineEdit* e : panelEdits()) l << e;
    l << edt_damdang << cmb_clas << cmb_tax << cmb_gubun << ced_won << ced_safewon << dte_date;
    return l;
}

// Differences count only while the save button is enabled, that is, during a new entry or an edit.
// That is why cancelling can empty the panel without taking a new baseline: it disables the
// button, and this returns false.
bool TDealManagement_f::unsavedCustomer() const {
    return btn_cu_sav->isEnabled() && typed_.differs(panelControls());
}

void TDealManagement_f::closeEvent(QCloseEvent* e) {
    // A customer being entered on the panel is not closed away unasked.
    if (!ui::mayDiscard(unsavedCustomer())) {
        e->ignore();
        return;
    }
    deals::clearCallerTags();
    // The caller tags are cleared only once closing is certain; a close refused above leaves them
    // untouched for the work still going on.
    QWidget::closeEvent(e);
}

bool TDealManagement_f::eventFilter(QObject* o, QEvent* e) {
    // The label names the language the customer is searched in; the desktop's input method does
    // the switching itself.
    if (o == lab_language && e->type() == QEvent::MouseButtonPress) {
        lab_language->setText(lab_language->text() == u"거래처" ? QStringLiteral("Customer")
                                                                : QStringLiteral("거래처"));
        focusSearch();
        return true;
    }
    // Enter acts as the key to the next field. From ced_safewon, the end of the entry, it goes to
    // the save button if that is enabled. In edt_damdang an empty box opens the employee search,
    // while a filled one moves on to edt_cpost. Returning true stops the control from handling the
    // key a second time.
    if (masterentry::isEnter(e)) {
        if (o == ced_safewon) {
            if (btn_cu_sav->isEnabled()) btn_cu_sav->setFocus();
        } else if (o == edt_damdang) {
            if (edt_damdang->text().isEmpty())
                openEmployeeFind(true);
            else
                edt_cpost->setFocus();
        } else {
            focusNextChild();
        }
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Brings the window to its starting state. The order matters: the panel and the selection are
// emptied first, the period comes next, and the customer list is loaded after that. Settings are
// read by their stored Korean words, so those literals must match what is saved.
void TDealManagement_f::FormShow() {
    setWindowTitle(QStringLiteral("거래처별 거래장"));
    deals::restoreLayouts({{cuGrid1, kLayoutCu},
                           {MaeGrid1, kLayoutMae},
                           {mGrid1, kLayoutM},
                           {sGrid1, kLayoutS},
                           {hGrid1, kLayoutH}});
    edt_find->clear();
    edt_find->setFocus();
    ClearCustomerPanel();
    band->setCurrentWidget(SumGrid1);
    cu_cl = QStringLiteral("no");
    selection.clear();
    detail.applyDecimals();
    const QDate today = workingDate();
    const QDateTime now(today, QTime(0, 0));
    const QString view = settingsrow::text(dbmdl_f, QStringLiteral("ki_viewdate"));
    // The stored word picks the period, counted from the working date. With 2024-05-17 as working
    // date, "올해" gives 2024-01-01 to 2024-12-31, past the working date, whereas "모두" runs from
    // 2000-01-01 and stops at 2024-05-17. A word matching none of the cases leaves the period
    // control as it was.
    if (view == u"모두")
        period->setPeriod(QDate(2000, 1, 1), today);
    else if (view == u"올해")
        period->setPeriod(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
    else if (view == u"최근6개월")
        period->setPeriod(datetext::Month6start(now).date(), today);
    else if (view == u"이번분기")
        period->setPeriod(datetext::dateBeginOfQuarter(now).date(),
                          datetext::dateEndOfQuarter(now).date());
    else if (view == u"이번달")
        period->setPeriod(datetext::dateBeginOfMonth(now).date(),
                          datetext::dateEndOfMonth(now).date());
    dates_->usePanelDates();
    lab_language->setText(settingsrow::text(dbmdl_f, QStringLiteral("ki_cu_language")) == u"영어"
                              ? QStringLiteral("Customer")
                              : QStringLiteral("거래처"));
    cmb_find->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("ki_cu_where")) == u"코드" ? 1 : 0);
    LoadCustomerList();
    if (cuGrid1->data().recordCount() > 0) btn_cu_sav->setEnabled(false);
    // The baseline is taken last because loading the list can clear the panel again through
    // followPanelCustomer, and filling the grade box changes a control too. Taken earlier, it
    // could make an untouched panel look edited.
    typed_.take(panelControls());
}

// Writes one customer into an existing record; the full list load and the refresh after an edit
// share it, so both show the same columns. cuCuno holds the customer number by which the other
// methods find a row again, since row positions change with each load.
void TDealManagement_f::setCustomerRow(int rec, const deals::ListedCustomer& c) {
    ui::GridData& g = cuGrid1->data();
    g.setText(rec, cuCode, c.code);
    g.setText(rec, cuNick, c.nick);
    g.setText(rec, cuDaepyo, c.daepyo);
    g.setText(rec, cuTel1, c.tel1);
    g.setText(rec, cuName, c.da_name);
    g.setText(rec, cuTel2, c.tel2);
    g.setText(rec, cuFax, c.fax);
    g.setText(rec, cuHandphone, c.handphon);
    g.setNumber(rec, cuNowwon, c.nowwon);
    g.setNumber(rec, cuCuno, c.cu_no);
    g.setText(rec, cuGubun, c.gubun);
}

// Replaces the whole list between beginUpdate and endUpdate. The record numbers are new
// afterwards, so a cu_SelLine from before may point at another customer; followPanelCustomer sets
// it again from cu_no.
void TDealManagement_f::fillCustomers(const std::vector<deals::ListedCustomer>& rows) {
    ui::GridData& g = cuGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const deals::ListedCustomer& c : rows) setCustomerRow(g.appendRecord(), c);
    g.endUpdate();
    followPanelCustomer();
}

void TDealManagement_f::followPanelCustomer() {
    const ui::GridData& g = cuGrid1->data();
    // No row stands out for a customer the panel does not show: before one is chosen, none is
    // marked; after, his row (below).
    cuGrid1->treeView()->selectionModel()->clear();
    // The customer of the panel and the ledger stays the focused row; when the list no longer
    // holds him, the panel and his ledger are cleared, so that 매출 and the other commands never
    // act on a customer other than the one the list shows.
    using masterentry::Mode;
    // The save button decides first: disabled means a customer is merely selected, whatever
    // cu_iporsu still holds from an earlier entry. Only with the button enabled does "i" mean a
    // new customer and another value an edit.
    const Mode mode = !btn_cu_sav->isEnabled() ? Mode::Selected
                      : cu_iporsu == u"i"      ? Mode::New
                                               : Mode::Editing;
    // Number 0 means the panel holds no customer, so it is passed on as "not found" (-1) without
    // searching the list.
    cu_SelLine = masterentry::followList(
        mode, cu_no != 0 ? g.findRecord(cuCuno, cu_no) : -1, cu_SelLine,
        [this](int rec) { cuGrid1->focusRecord(rec); },
        [this] {
            ClearCustomerPanel();
            ClearSelection();
        });
}

// Takes a customer deleted elsewhere out of the list. If he was the one on the panel,
// followPanelCustomer no longer finds his number and deals with panel and ledger; if he was
// another, the focus returns to the panel's customer at his possibly shifted row.
void TDealManagement_f::customerDeleted(int no) {
    if (!shown_ || no == 0) return;
    const int rec = cuGrid1->data().findRecord(cuCuno, no);
    if (rec < 0) return;
    masterentry::removeRow(cuGrid1->data(), rec);
    followPanelCustomer();
}

// Updates the balance column in place instead of reloading the list, so rows, search result and
// panel stay. A failed read is reported and the old balances remain. A customer missing from the
// map keeps the balance shown.
void TDealManagement_f::refreshBalances() {
    std::unordered_map<int, double> now;
    try {
        now = book_.presentBalances();
    } catch (const std::exception& e) {
        listread::tell(QStringLiteral("거래처 잔액"), e);
        return;
    }
    ui::GridData& g = cuGrid1->data();
    const int focused = cuGrid1->currentRecord();
    bool changed = false;
    // The first pass only looks for a difference. When there is none, the grid is not touched, so
    // neither the focus nor the scroll position is disturbed after a form that saved nothing.
    for (int r = 0; r < g.recordCount(); ++r) {
        const auto at = now.find(int(g.number(r, cuCuno)));
        if (at != now.end() && at->second != g.number(r, cuNowwon)) changed = true;
    }
    if (!changed) return;
    g.beginUpdate();
    for (int r = 0; r < g.recordCount(); ++r) {
        const auto at = now.find(int(g.number(r, cuCuno)));
        if (at != now.end()) g.setNumber(r, cuNowwon, at->second);
    }
    g.endUpdate();
    // A list sorted by balance may have moved its rows: the focus follows the panel's customer.
    const int panel = cu_cl == u"yes" ? g.findRecord(cuCuno, cu_no) : -1;
    // The panel's customer has priority over the row focused before. For example, with his record
    // found at 7 and the focus at 3, row 7 gets the focus and cu_SelLine becomes 7; without a
    // chosen customer row 3 is focused again and cu_SelLine is left alone.
    const int keep = panel >= 0 ? panel : focused;
    if (keep >= 0 && keep < g.recordCount()) {
        cuGrid1->focusRecord(keep);
        if (panel >= 0) cu_SelLine = panel;
    }
}

// The rows are read completely before fillCustomers touches the grid, so a database error leaves
// the former list standing.
void TDealManagement_f::LoadCustomerList() {
    try {
        fillCustomers(book_.customers(deals::customerListQuery(
            programState(), settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")))));
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
}

// Searches by the chosen field and text, then opens the first hit as if it had been chosen. The
// query is built once; the lambda only exchanges the search text for the one lookup::search hands
// it. A false result ends the method with no customer opened.
void TDealManagement_f::SearchCustomers() {
    customerlookup::Query q = deals::customerListQuery(
        programState(), settingsrow::text(dbmdl_f, QStringLiteral("ki_orderby")),
        cmb_find->currentIndex(), edt_find->text());
    if (!lookup::search(edt_find->text(), customerlookup::findBytes(q.field),
                        [&](const QString& t) {
                            q.find = t;
                            fillCustomers(book_.customers(q));
                        }))
        return;
    const ui::GridData& g = cuGrid1->data();
    if (g.recordCount() > 0) {
        ClearSelection();
        // This has to follow ClearSelection, which sets cu_cl to "no". In the opposite order the
        // customer would be loaded, yet new deals and output would be refused as if none were
        // chosen.
        cu_cl = QStringLiteral("yes");
        gr_cl = QStringLiteral("no");
        cuGrid1->treeView()->setFocus();
        // The first row on screen need not be record 0 when the grid is sorted or filtered. With
        // shownRows starting 4, 0, 2 the customer of record 4 is opened; record 0 is the fallback
        // when no shown row is reported.
        const int first = g.shownRows().empty() ? 0 : g.shownRows().front();
        cuGrid1->focusRecord(first);
        cu_SelLine = first;
        cu_no = int(g.number(first, cuCuno));
        LoadCustomerPanel();
        WriteContentsToGrid();
    } else {
        cu_cl = QStringLiteral("no");
        csmatch.clear();
        edt_find->setFocus();
        // The text that found nothing is selected, so the next key typed replaces it.
        edt_find->selectAll();
    }
}

void TDealManagement_f::ShowAllCustomers() {
    LoadCustomerList();
    edt_find->clear();
    edt_find->setFocus();
    cmb_find->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("ki_cu_where")) == u"코드" ? 1 : 0);
}

// Opens the focused customer. The old selection and ledger are dropped before the row is checked,
// so an invalid choice leaves an empty ledger rather than the former customer's. The panel is
// loaded before the ledger because both set LastJan and the ledger's figure is to be the last one.
void TDealManagement_f::ChooseCustomer(bool byEnter) {
    ClearSelection();
    const ui::GridData& g = cuGrid1->data();
    const int rec = cuGrid1->currentRecord();
    if (g.recordCount() == 0 || rec < 0) {
        cu_cl = QStringLiteral("no");
        ui::information(QStringLiteral("거래처LIST에서 유효한 거래처를 선택하시오."));
        edt_find->clear();
        edt_find->setFocus();
        return;
    }
    cu_cl = QStringLiteral("yes");
    gr_cl = QStringLiteral("no");
    cu_SelLine = rec;
    cu_no = int(g.number(rec, cuCuno));
    LoadCustomerPanel();
    WriteContentsToGrid();
    band->setCurrentWidget(SumGrid1);
    btn_cu_sav->setEnabled(false);
    // After Enter the focus goes to the likely next command: cu_gubun "I" leads to ac_maeip, "O"
    // and "M" to ac_maechul. Another value leaves the focus where it is, as does a choice not made
    // by Enter.
    if (byEnter && loaded_) {
        if (loaded_->cu_gubun == u"I")
            ac_maeip->setFocus();
        else if (loaded_->cu_gubun == u"O" || loaded_->cu_gubun == u"M")
            ac_maechul->setFocus();
    }
}

void TDealManagement_f::LoadCustomerPanel() {
    try {
        // The written columns as stored, read before the panel shows them: an edit is saved
        // only while they stand so.
        std::optional<Row> now;
        if (panel_.load(cu_no)) now = store_.read(cu_no);
        loaded_ = now;
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    if (!loaded_) return;
    const Row& c = *loaded_;
    // da_no must be set before entryFromPanel runs, because that copies it into the entry.
    // panelShown_ then records the values exactly as the panel gives them back, which a later save
    // compares with to find what the clerk changed.
    da_no = c.cu_da_no;
    LastJan = c.cu_nowwon;
    masterdata::showCustomerOnPanel(*this, c);
    panelShown_ = entryFromPanel();
}

// Setting detailRows_ to 0 also makes headerChosen false, so editing is off until showDetail has
// brought lines again.
void TDealManagement_f::clearDetails() {
    detailRows_ = 0;
    detail.clear();
}

// Forgets the chosen customer's deals and the chosen header. cu_no is left alone, so a caller
// either sets a new number next or calls ClearCustomerPanel too. ledger_ and the rows of MaeGrid1
// are emptied together, because a grid record is used as an index into ledger_.shown.
void TDealManagement_f::ClearSelection() {
    da_no = 0;
    click.clear();
    mae_gerae.clear();
    su_gerae.clear();
    cu_cl = QStringLiteral("no");
    LastJan = 0;
    selection.clear();
    clearDetails();
    ledger_ = deals::Ledger{};
    MaeGrid1->data().setRecordCount(0);
}

// Empties the panel and sets cu_no to 0, meaning no customer. The stored row in loaded_ and what
// panel_ remembers go with it, so a later save is not compared with the former customer. The grade
// captions are read anew here, so a changed grade list appears at the next clearing.
void TDealManagement_f::ClearCustomerPanel() {
    cu_no = 0;
    da_no = 0;
    loaded_.reset();
    panel_.forget();
    for (QLineEdit* e : panelEdits()) e->clear();
    code::showBusinessNumber(med_saupcode, QString());
    edt_damdang->clear();
    dte_date->setDate(workingDate());
    cmb_clas->clear();
    cmb_clas->addItems(customerlookup::gradeCaptions(dbmdl_f));
    cmb_clas->setCurrentIndex(0);
    cmb_tax->setCurrentIndex(0);
    cmb_gubun->setCurrentIndex(0);
    ced_won->setValue(money::Won(0));
    ced_safewon->setValue(money::Won(0));
}

QString TDealManagement_f::startText() const {
    return dates_->startText();
}

QString TDealManagement_f::endText() const {
    return dates_->endText();
}

// Reads the ledger of cu_no and redraws headers, detail and totals. The read goes into a local
// ledger first: on failure the method returns before anything is replaced, so grid, totals and
// period still belong together.
void TDealManagement_f::WriteContentsToGrid() {
    deals::Ledger l;
    try {
        // Without a customer there is no ledger: number 0 is where the headers of deleted
        // customers were left.
        if (cu_no != 0) l = book_.read(cu_no, startText(), endText(), workingDate());
    } catch (const std::exception& e) {
        listread::tell(QStringLiteral("거래 목록"), e);
        return;
    }
    ledger_ = std::move(l);
    // The period is kept with the ledger it was read for, since the date boxes can change without
    // a new read. Printing and workbooks use these two texts.
    ledgerStart_ = startText();
    ledgerEnd_ = endText();
    LastJan = ledger_.present;

    ui::GridData& g = MaeGrid1->data();
    g.beginUpdate();
    g.setRecordCount(0);
    for (const deals::LedgerHeader& h : ledger_.shown) {
        // Records are appended in the order of ledger_.shown, so record r stands for shown[r].
        // ChooseHeader and ac_myungseExecute rely on this; skipping a header here would make them
        // act on the wrong one.
        const int r = g.appendRecord();
        const deal::Kind* k = deal::kind(h.kind);
        g.setText(r, maeMyung, h.myung ? QStringLiteral("발행") : QStringLiteral("안함"));
        g.setText(r, maeTax, h.tax ? QStringLiteral("발행") : QStringLiteral("안함"));
        g.setText(r, maeDate, h.date);
        g.setText(r, maeGubun, k ? k->listWord : QString());
        g.setText(r, maeJukyo, h.detail);
        const bool goods = k && k->part == deal::Part::Goods;
        // The amount goes into one of two columns by the kind's part. A goods header of 50000 puts
        // 50000 in maeIpchul and nothing in maeSuji; another known kind does the reverse. A kind
        // that is not recognised leaves both empty but still shows its balance.
        g.setNumber(r, maeIpchul, k && goods ? h.salesum : kEmpty);
        g.setNumber(r, maeSuji, k && !goods ? h.salesum : kEmpty);
        g.setNumber(r, maeSum, h.balance);
        g.setText(r, maeMemo, h.memo);
        g.setNumber(r, maeNo, h.cs_no);
        g.setText(r, maeGbcode, h.kind.isNull() ? QString() : QString(h.kind));
        g.setText(r, maeMatch, h.maech);
    }
    g.endUpdate();

    // The chosen header stays chosen where it now stands; one that is no longer shown is
    // forgotten with its detail, so no later action works on another header than the one seen.
    const int line = selection.relocate(ledger_.shown);
    if (line >= 0) {
        MaeGrid1->focusRecord(line);
        // Its lines may have changed with the deal that was saved.
        if (gr_cl == u"yes") {
            clearDetails();
            try {
                showDetail(selection.kind);
            } catch (const std::exception& e) {
                listread::tell(QStringLiteral("거래 품목"), e);
            }
        }
    } else {
        // The last header is only highlighted here, not chosen: selection stays without it, and
        // delete therefore does not take it as its target.
        if (!ledger_.shown.empty()) MaeGrid1->focusRecord(int(ledger_.shown.size()) - 1);
        if (band->currentWidget() != SumGrid1) {
            clearDetails();
            band->setCurrentWidget(SumGrid1);
        }
    }

    ui::GridData& s = SumGrid1->data();
    s.beginUpdate();
    s.setRecordCount(0);
    // Four rows of eight sums, the column being sumFirst plus the index: sums[2][3] lands in the
    // third row at column sumFirst + 3. For an empty ledger the four labelled rows are still
    // written, replacing the former customer's totals.
    for (int row = 0; row < 4; ++row) {
        const int r = s.appendRecord();
        s.setText(r, sumBlank, deals::totalsRowLabels()[row]);
        for (int i = 0; i < 8; ++i) s.setNumber(r, sumFirst + i, ledger_.totals.sums[row][i]);
    }
    s.endUpdate();
}

// Shows the lines of the selected header and notes how many there are. Callers run clearDetails
// first, so when a negative count sends the view back to the totals, detailRows_ is already 0.
// Database errors pass through to the caller.
void TDealManagement_f::showDetail(QChar kind) {
    const int rows = detail.show(book_, band, kind, SelectNO, selection.listed);
    if (rows < 0) {
        band->setCurrentWidget(SumGrid1);
        return;
    }
    detailRows_ = rows;
}

// The selection is set before showDetail, which reads kind and listed from it. gr_cl becomes "yes"
// only after the lines were shown; WriteContentsToGrid uses that flag to decide whether to read
// them again.
void TDealManagement_f::ChooseHeader(int line) {
    if (line < 0 || line >= int(ledger_.shown.size())) return;
    selection.choose(ledger_.shown[line], line);
    clearDetails();
    try {
        showDetail(selection.kind);
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
        return;
    }
    gr_cl = QStringLiteral("yes");
}

// A header counts as chosen only with its lines on screen: one whose detail came back empty does
// not qualify, nor does one merely highlighted after a refresh.
bool TDealManagement_f::headerChosen() const {
    return detailRows_ > 0 && gr_cl != u"no" && SelectNO != 0;
}

void TDealManagement_f::focusSearch() {
    edt_find->clear();
    edt_find->setFocus();
}

// Starts a new deal for the chosen customer; action is an index into newDealActions, and one out
// of range is ignored. Rights, customer and the question are checked in that order, so a clerk
// without rights is not asked anything. Afterwards only the balances are refreshed here, not the
// ledger.
void TDealManagement_f::NewDeal(int action) {
    const auto& actions = deals::newDealActions();
    if (action < 0 || action >= int(actions.size())) return;
    const deals::NewDealAction& a = actions[action];
    if (!deals::mayEnterDeals()) return;
    if (cu_cl == u"no") {
        ui::information(QStringLiteral("거래처를 선택한 후 작업을 진행하시오."));
        return;
    }
    gr_cl = QStringLiteral("no");
    const QString question = deals::newDealQuestion(a, loaded_ ? loaded_->cu_gubun : QString());
    if (!question.isEmpty() && !ui::confirm(question)) return;
    dealKinds.startNew(a);
    // ownAction_ is true while the form is being opened and handled. The rollback object restores
    // the former value on leaving the method, also when an exception passes through, so the flag
    // cannot stay set.
    const QScopedValueRollback<bool> own(ownAction_, true);
    deals::openDealForm(this, kTag, dealKinds, cu_no, SelectNO);
    refreshBalances();
    focusSearch();
}

void TDealManagement_f::ac_edtExecute() {
    if (!deals::mayEditChosenDeal(headerChosen())) return;
    click = QStringLiteral("grid");
    const QScopedValueRollback<bool> own(ownAction_, true);
    deals::openDealForm(this, kTag, dealKinds, cu_no, SelectNO);
    refreshBalances();
    focusSearch();
}

void TDealManagement_f::ac_delExecute() {
    // The header chosen (clicked), never the row a refresh merely highlighted: without one the
    // clerk is told to choose, as for 수정, and nothing is asked.
    const int no = selection.chosen() ? SelectNO : 0;
    deals::DealToDelete what;
    for (const deals::LedgerHeader& h : ledger_.shown)
        if (no != 0 && h.cs_no == no) {
            what.date = h.date;
            what.kind = h.kind;
            what.amount = h.salesum;
        }
    // The stored name is preferred to the panel's, which may hold an unsaved change. If the name
    // is blank, the short name is used so the question still says whose deal is deleted.
    what.customer = loaded_ ? loaded_->cu_name : edt_name->text();
    if (what.customer.trimmed().isEmpty()) what.customer = edt_nick->text();
    if (no != 0) {
        try {
            what.invoices = deals::DealStore(dbmdl_f).coveringInvoices(no);
        } catch (const std::exception& e) {
            ui::error(db::userText(QStringLiteral("삭제하지 못했습니다."), e), db::details(e));
            return;
        }
    }
    if (!deals::mayDeleteDeal(no != 0, what)) return;
    const QScopedValueRollback<bool> own(ownAction_, true);
    try {
        // The delete receives the stamp of the detail on screen and the same invoices the clerk
        // was just asked about, not a newly read list. What is carried out is thus tied to what he
        // saw and confirmed.
        deals::DealStore(dbmdl_f).deleteHeader(no, detail.stampShown(no), what.invoices);
        // The deleted header is no choice any more: an edit or a statement must not name it.
        selection.clear();
        clearDetails();
        band->setCurrentWidget(SumGrid1);
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("삭제하지 못했습니다."), e), db::details(e));
    }
    // The ledger is read again after a failure too, so the grid shows what is really stored. In
    // that case the selection was not cleared and the header stays chosen if it is still there.
    WriteContentsToGrid();
    refreshBalances();
    focusSearch();
}

void TDealManagement_f::ac_cu_newExecute() {
    if (!workrights::mayInsert()) return;
    cu_iporsu = QStringLiteral("i");
    ClearCustomerPanel();
    ClearSelection();
    band->setCurrentWidget(SumGrid1);
    // The code is proposed after the panel was cleared, which would otherwise wipe it, and before
    // typed_ takes its baseline. A proposed code alone therefore does not count as unsaved input
    // when the window is closed.
    NextCode();
    btn_cu_sav->setEnabled(true);
    typed_.take(panelControls());
    edt_nick->setFocus();
}

// Turns the panel from display to editing without reloading it. "s" marks an edit for the save,
// and the baseline is what the panel shows at this moment.
void TDealManagement_f::ac_cu_edtExecute() {
    if (!workrights::mayEdit()) return;
    cu_iporsu = QStringLiteral("s");
    btn_cu_sav->setEnabled(true);
    typed_.take(panelControls());
    edt_nick->setFocus();
}

void TDealManagement_f::ac_cu_cncExecute() {
    ClearCustomerPanel();
    // The panel no longer shows a customer: nothing may act on the former one through number 0.
    ClearSelection();
    band->setCurrentWidget(SumGrid1);
    btn_cu_sav->setEnabled(false);
    ac_cu_new->setEnabled(true);
}

void TDealManagement_f::ac_excel_screenExecute() {
    if (!deals::mayOutput(deals::LedgerOutputAction::Workbook, cu_cl,
                          MaeGrid1->data().recordCount(), deals::RefusalBox::Error))
        return;
    gridexport::GridExcelExport(MaeGrid1->data(), edt_nick->text() + QStringLiteral(" 거래장"));
}

// Writes the ledger to a workbook file. It starts from ledger_.all rather than the shown headers
// and passes the period along, and an empty path ends it before anything is read.
void TDealManagement_f::ExcelWorkbook(deals::LedgerWorkbookKind kind) {
    if (!deals::mayOutput(deals::LedgerOutputAction::Workbook, cu_cl,
                          MaeGrid1->data().recordCount(), deals::RefusalBox::Error))
        return;
    const QString path = deals::chooseWorkbookFile(edt_nick->text() + QStringLiteral(" 거래장 ") +
                                                   deals::ledgerWorkbookWord(kind));
    if (path.isEmpty()) return;
    // The period the ledger was read for: the date boxes may have been changed since without
    // 조회, and the headers held start at the period read.
    const QString start = ledgerStart_, end = ledgerEnd_;
    deals::writeAndOpenWorkbook(path, [&] {
        std::vector<deals::LedgerOutputHeader> headers;
        {
            // The inner block ends the progress gauge once the headers are gathered, before the
            // file is written.
            TGaugeScope gauge(int(ledger_.all.size()));
            headers = deals::ledgerOutput(dbmdl_f, cu_no, ledger_.all, start, end,
                                          [&gauge] { gauge.step(); });
        }
        deals::writeLedgerWorkbook(path, kind,
                                   {start, end, loaded_ ? loaded_->cu_code : QString(),
                                    loaded_ ? loaded_->cu_nick : QString()},
                                   headers);
    });
}

void TDealManagement_f::BatchEntry(QChar kind) {
    gr_cl = QStringLiteral("no");
    if (!deals::runBatchEntry(this, kTag, kind, su_gerae, hal_gerae)) return;
    refreshBalances();
    edt_find->clear();
    edt_find->setFocus();
}

void TDealManagement_f::ac_prt_screenExecute() {
    if (!deals::mayOutput(deals::LedgerOutputAction::Print, cu_cl, MaeGrid1->data().recordCount(),
                          deals::RefusalBox::Error))
        return;
    deals::printLedgerScreen(MaeGrid1->data(), edt_nick->text() + QStringLiteral(" 거래장"),
                             ledgerStart_, ledgerEnd_, this);
}

// Prints the ledger in one of three forms. Detail and Lines need the lines of the deals and read
// them from the database; Summary is made from the headers already in memory and reads none.
// Detail and Lines are laid out landscape, Summary portrait.
void TDealManagement_f::PrintLedger(LedgerPrintKind kind) {
    if (!deals::mayOutput(deals::LedgerOutputAction::Print, cu_cl, MaeGrid1->data().recordCount(),
                          deals::RefusalBox::Information))
        return;
    // The period the ledger was read for: the date boxes may have been changed since without
    // 조회, and the headers held start at the period read.
    const QString start = ledgerStart_, end = ledgerEnd_;
    const deals::LedgerPrintSettings settings = deals::readLedgerPrintSettings(dbmdl_f);
    deals::CustomerPrintTitle title;
    title.start = start;
    title.end = end;
    if (kind == LedgerPrintKind::Detail) {
        // The detail print names the customer as stored, the other two as the panel shows it.
        if (loaded_) {
            title.nick = loaded_->cu_nick;
            title.tel1 = loaded_->cu_tel1;
            title.tel2 = loaded_->cu_tel2;
            title.fax = loaded_->cu_fax;
            title.mobile = loaded_->cu_handphon;
        }
    } else {
        title.nick = edt_nick->text();
        title.tel1 = edt_tel1->text();
        title.tel2 = edt_tel2->text();
        title.fax = edt_fax->text();
        title.mobile = edt_handphon->text();
    }
    deals::KindSums period{};
    for (int i = 0; i < 8; ++i) period[i] = ledger_.totals.sums[deals::PeriodRow][i];

    std::vector<deals::LedgerOutputHeader> headers;
    if (kind != LedgerPrintKind::Summary) {
        try {
            // The gauge is optional so that one callback serves both prints; it steps only when a
            // gauge exists. It lives inside the try block and is gone before the preview opens or
            // an error is shown.
            std::optional<TGaugeScope> gauge;
            // Only the lines print shows its progress; the detail print fills without one.
            if (kind == LedgerPrintKind::Lines) gauge.emplace(int(ledger_.all.size()));
            headers = deals::ledgerOutput(dbmdl_f, cu_no, ledger_.all, start, end, [&gauge] {
                if (gauge) gauge->step();
            });
        } catch (const db::DbError& e) {
            ui::error(e.userText(), e.details());
            return;
        }
    }
    const QPageLayout page = deals::ledgerPageLayout(
        kind == LedgerPrintKind::Summary ? QPageLayout::Portrait : QPageLayout::Landscape,
        settings);
    std::function<print::PrintedDocument(const QPageLayout&)> layout;
    switch (kind) {
        case LedgerPrintKind::Detail:
            layout = [&](const QPageLayout& p) {
                return deals::customerDetailPrint(headers, title, settings, p);
            };
            break;
        case LedgerPrintKind::Summary: {
            const std::vector<deals::LedgerGridLine> lines = deals::ledgerGridLines(ledger_.shown);
            // lines is local to this case block, so it must be captured by value; a reference
            // would dangle by the time the preview calls the layout. title and settings are locals
            // of the method and may be captured by reference, as long as the layout is not kept
            // beyond this call.
            layout = [lines, period, &title, &settings](const QPageLayout& p) {
                return deals::customerSummaryPrint(lines, period, title, settings, p);
            };
            break;
        }
        case LedgerPrintKind::Lines:
            layout = [&](const QPageLayout& p) {
                return deals::customerLinesPrint(headers, period, title, settings, p);
            };
            break;
    }
    printpreview::showPreview(layout, page, this);
}

// Proposes a code for a new customer, starting from the code of the focused row, or of the first
// shown row if none is focused. With an empty list no starting code is passed. On a database error
// the code box keeps its present text.
void TDealManagement_f::NextCode() {
    const ui::GridData& g = cuGrid1->data();
    std::optional<QString> focused;
    if (g.recordCount() > 0) {
        int rec = cuGrid1->currentRecord();
        if (rec < 0 && !g.shownRows().empty()) rec = g.shownRows().front();
        if (rec >= 0) focused = g.text(rec, cuCode);
    }
    try {
        edt_code->setText(nextcode::NextCode(dbmdl_f->Sale_Database1, dbmdl_f->List_Transaction1,
                                             nextcode::customer, focused, chb_fill->isChecked()));
    } catch (const db::DbError& e) {
        ui::error(e.userText(), e.details());
    }
}

// Both the state shown after loading and the state to be saved are built here, so the two can be
// compared field by field. da_no is added by hand because no control holds it. A date appears as
// text such as 2024-03-05, and a missing one as an empty text.
masterdata::CustomerEntry TDealManagement_f::entryFromPanel() const {
    masterdata::CustomerEntry e = masterdata::customerEntryFromPanel(*this);
    e.da_no = da_no;
    e.daname = edt_damdang->text();
    e.date = dte_date->date() ? dte_date->date()->toString(kDateFormat) : QString();
    return e;
}

void TDealManagement_f::ac_cu_savExecute() {
    // A number still being typed has to be taken over first, or the entry would carry the old
    // amount. If either box does not accept its text, nothing is saved.
    if (!ced_won->commitText() || !ced_safewon->commitText()) return;
    deals::LedgerCustomerSave in;
    in.iporsu = cu_iporsu;
    in.cu_no = cu_no;
    in.entry = entryFromPanel();
    // An edit writes what the clerk changed; what he left stays as stored.
    if (cu_iporsu == u"s" && loaded_ && loaded_->cu_no == cu_no && panelShown_)
        in.entry = deals::keepUntouched(in.entry, *panelShown_, deals::storedEntry(*loaded_));
    in.reload = [this] {
        LoadCustomerPanel();
        btn_cu_sav->setEnabled(false);
    };
    const deals::LedgerCustomerResult r = deals::saveLedgerCustomer(panel_, store_, in);
    switch (r.outcome) {
        case masterentry::Outcome::Saved:
            break;
        case masterentry::Outcome::Duplicate:
            edt_code->setFocus();
            return;
        case masterentry::Outcome::NotEntering:
            btn_cu_sav->setEnabled(false);
            return;
        default:
            // Refused or failed: nothing is written, the panel keeps what was typed and the
            // save button stays, so the user can correct and save again.
            return;
    }
    if (cu_iporsu == u"i") {
        cu_no = r.cu_no;
        // The panel holds the new customer as saved: an edit of it is compared with that.
        try {
            panel_.load(cu_no);
        } catch (const db::DbError&) {
            panel_.forget();  // not read: an edit is refused until he is chosen again
        }
        LoadCustomerList();
        // The new customer's row is looked up by number, because sorting may have placed him
        // anywhere and the list's conditions may leave him out. Then no row is focused, though he
        // is saved.
        const int rec = cuGrid1->data().findRecord(cuCuno, cu_no);
        cuGrid1->treeView()->setFocus();
        if (rec >= 0) cuGrid1->focusRecord(rec);
    } else if (auto now = store_.read(cu_no)) {
        loaded_ = now;
        ui::GridData& g = cuGrid1->data();
        // cu_SelLine is only a remembered position, so the number in that row is checked before it
        // is overwritten. Without this check a shifted list would show one customer's data in
        // another's row.
        if (cu_SelLine >= 0 && cu_SelLine < g.recordCount() &&
            int(g.number(cu_SelLine, cuCuno)) == cu_no) {
            g.beginUpdate();
            setCustomerRow(cu_SelLine, deals::listed(*now));
            g.endUpdate();
        }
    }
    btn_cu_sav->setEnabled(false);
}

void TDealManagement_f::openEmployeeFind(bool withText) {
    // The shared program state is given this window's tag before the search opens, so it already
    // names the caller while the search runs.
    programState().frm = kTag;
    if (!lookup::run(QStringLiteral("TEmployeeFind_f"), this,
                     withText ? edt_damdang->text() : QString()))
        ui::information(QStringLiteral("[사원 찾기] 창은 아직 사용할 수 없습니다."));
}

void TDealManagement_f::openPostal() {
    programState().ch = kPostalTag;
    Tpost_f dialog(this);
    ui::runModal(&dialog);
}

void TDealManagement_f::setPostalAddress(const QString& postcode, const QString& address1) {
    edt_cpost->setText(postcode);
    edt_cadd1->setText(address1);
    // The search supplies the postcode and the first address line; the focus moves to the second
    // line for the rest to be typed.
    edt_cadd2->setFocus();
}

// Number and name are set together, since entryFromPanel reads both: the name from the box, the
// number from da_no.
void TDealManagement_f::applyEmployee(const EmployeePick& pick) {
    da_no = pick.da_no;
    edt_damdang->setText(pick.da_name);
    cmb_tax->setFocus();
}

// The statement of the chosen deal; the printed header shows "발행" at once.
void TDealManagement_f::ac_myungseExecute() {
    if (!deals::printChosenStatement(ledger_.shown, selection, QStringLiteral("DealManagement"),
                                     this))
        return;
    ui::GridData& g = MaeGrid1->data();
    // The column is rewritten from ledger_.shown, whose order the records follow. Both counts
    // limit the loop, so neither a shorter grid nor a shorter ledger is read past its end.
    for (int r = 0; r < int(ledger_.shown.size()) && r < g.recordCount(); ++r)
        g.setText(r, maeMyung,
                  ledger_.shown[r].myung ? QStringLiteral("발행") : QStringLiteral("안함"));
}
