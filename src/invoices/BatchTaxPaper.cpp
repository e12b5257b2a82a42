/*
 * Issues paper tax or exempt invoices in a batch from a grid window. rows_ is the working copy
 * behind the grid: takeCustomers builds it from a listing, showCells writes a row out, readRow
 * takes typed cells back, and ac_prtExecute hands the whole vector to BatchRun, which changes the
 * rows in place. Stores of unknown outcome are kept in BatchDoubts and outlive the window, so
 * beforeListing and takeCustomers settle or reattach them around each listing. Events are pumped
 * during a run, so rows_ must keep its size and order until the run returns.
 */
#include "invoices/BatchTaxPaper.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringList>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/program/ProgramState.h"
#include "platform/text/Particle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

TBatchTaxPaper_f* BatchTaxPaper_f = nullptr;
TBatchTaxEPaper_f* BatchTaxEPaper_f = nullptr;

using invoices::BatchIssueRow;
using invoices::InvoiceKind;

namespace {
const QString kDate = QStringLiteral("yyyy-MM-dd");
}  // namespace

TBatchTaxPaper_f::TBatchTaxPaper_f(InvoiceKind kind, QWidget* parent)
    : invoices::BatchWindow(kind == InvoiceKind::Tax,
                            kind == InvoiceKind::Tax ? QStringLiteral("종이세금계산서 일괄 발급")
                                                     : QStringLiteral("종이계산서 일괄 발급"),
                            invoices::BlueRows::Waiting, parent),
      kind_(kind) {
    const bool tax = kind == InvoiceKind::Tax;
    setObjectName(tax ? QStringLiteral("BatchTaxPaper_f") : QStringLiteral("BatchTaxEPaper_f"));

    auto* issue = new QGroupBox(QStringLiteral("발급"), this);
    auto* issueL = new QHBoxLayout(issue);
    cmb_preview = new QComboBox(issue);
    cmb_preview->setObjectName(QStringLiteral("cmb_preview"));
    cmb_preview->addItems({QStringLiteral("미리보기"), QStringLiteral("바로인쇄")});
    issueL->addWidget(cmb_preview);
    // btn_prt and btn_cnc are not created here; adding them to this layout makes the group box
    // their parent.
    issueL->addWidget(btn_prt);
    issueL->addWidget(btn_cnc);
    issueRow()->addWidget(issue);
    lockWhileRunning(cmb_preview);

    // The print choice of se_taxpreview.
    cmb_preview->setCurrentIndex(
        settingsrow::text(dbmdl_f, QStringLiteral("se_taxpreview")).trimmed() ==
                QStringLiteral("바로인쇄")
            ? 1
            : 0);
    UpdateSelectionTotals();

    connect(btn_prt, &QPushButton::clicked, this, &TBatchTaxPaper_f::ac_prtExecute);
    // The downcast holds only if the object really is a TBatchTaxEPaper_f, so the exempt kind may
    // be passed only by that class's constructor. Its own part is not built yet at this point; the
    // pointer is merely stored.
    if (tax)
        BatchTaxPaper_f = this;
    else
        BatchTaxEPaper_f = static_cast<TBatchTaxEPaper_f*>(this);
}

TBatchTaxPaper_f::~TBatchTaxPaper_f() {
    // Compared with this first, so that closing an older window does not clear the pointer of one
    // opened after it.
    if (BatchTaxPaper_f == this) BatchTaxPaper_f = nullptr;
    if (BatchTaxEPaper_f == this) BatchTaxEPaper_f = nullptr;
}

// Answers from rows_, not from the grid: a typed amount or a changed tick counts only after
// readRow has taken it. The index is not checked here.
invoices::BatchRowState TBatchTaxPaper_f::rowState(int r) const {
    const BatchIssueRow& row = rows_[size_t(r)];
    return {row.chosen, row.issued(), row.cuNo, row.cells.supply, row.cells.vat, row.cells.total};
}

void TBatchTaxPaper_f::takeCustomers(const std::vector<invoices::BatchCustomer>& customers) {
    // The rows must have taken their doubts before settleNotShown runs, since it skips just the
    // doubts that the rows passed to it hold. In the other order, a doubt belonging to a listed
    // deal would be looked up here instead of by that row's own issue.
    rows_ = invoices::batchRows(customers, workingDate().toString(kDate),
                                settingsrow::text(dbmdl_f, QStringLiteral("se_youngsu")).trimmed());
    // A deal whose earlier store is not known yet (a list read again, another period, the window
    // opened again) takes that doubt back: its next 발급 looks the earlier store up first.
    invoices::BatchDoubts::of(kind_).attachTo(rows_);
    // The doubts no new row took (those of the old list's rows whose deals the new list leaves
    // out) are looked up now: a store found stored is told, for nothing printed its paper.
    foundStored_ << invoices::BatchDoubts::of(kind_).settleNotShown(*dbmdl_f, rows_);
    tellFoundStored();
}

// rows_ still holds the old list here, so the doubts of its rows are left alone. What is found is
// only collected; takeCustomers tells it together with its own finds, and if no list follows it
// stays in foundStored_ for the next one.
void TBatchTaxPaper_f::beforeListing() {
    foundStored_ << invoices::BatchDoubts::of(kind_).settleNotShown(*dbmdl_f, rows_);
}

void TBatchTaxPaper_f::tellFoundStored() {
    if (foundStored_.isEmpty()) return;
    const QString text = invoices::foundStoredText(kind_, foundStored_);
    // Emptied before the message appears, so that a call arriving while it is open does not tell
    // the same invoices twice.
    foundStored_.clear();
    ui::information(text);
}

// Needs rows_ filled by takeCustomers first, because showCells reads row r from it. The contact
// columns are written only here, so the repaint after an issue leaves them as they are.
void TBatchTaxPaper_f::fillRow(int r, const invoices::BatchCustomer& customer) {
    showCells(r);
    ui::GridData& g = taGrid1->data();
    // The row keeps no contacts: the grid shows the customer's own.
    g.setText(r, cCompSubCode, customer.subcode);
    g.setText(r, cPerson1, customer.person1);
    g.setText(r, cPhone1, customer.phone1);
    g.setText(r, cMail1, customer.mail1);
    g.setText(r, cPerson2, customer.person2);
    g.setText(r, cPhone2, customer.phone2);
    g.setText(r, cMail2, customer.mail2);
}

void TBatchTaxPaper_f::showCells(int r) {
    ui::GridData& g = taGrid1->data();
    const BatchIssueRow& row = rows_[size_t(r)];
    const invoices::BatchPrintRow& c = row.cells;
    g.setNumber(r, cCount, r + 1);
    g.setNumber(r, cChoice, row.chosen ? 1 : 0);
    g.setNumber(r, cCuno, row.cuNo);
    // The two marks go to the grid but readRow does not take them back: mark2 decides issued(), so
    // text in the grid cannot turn a waiting row into an issued one.
    g.setText(r, cMark1, c.mark1);
    g.setText(r, cMark2, c.mark2);
    g.setText(r, cCompCode, c.compCode);
    g.setText(r, cCompName, c.compName);
    g.setText(r, cCeo, c.ceo);
    g.setText(r, cAdd1, c.add1);
    g.setText(r, cAdd2, c.add2);
    g.setText(r, cType, c.type);
    g.setText(r, cClass, c.classification);
    g.setText(r, cDate, c.date);
    g.setText(r, cPummyung, c.summary);
    // A negative column index means the grid has no such column; the total is written in either
    // case.
    if (cVos >= 0) g.setNumber(r, cVos, c.supply);
    if (cTax >= 0) g.setNumber(r, cTax, c.vat);
    g.setNumber(r, cSum, c.total);
    g.setText(r, cBusiness, c.businessCode);
    g.setText(r, cRemark, c.remark);
    invoices::setOptionalAmount(g, r, cMoney, c.money);
    invoices::setOptionalAmount(g, r, cMoneyCheck, c.moneyCheck);
    invoices::setOptionalAmount(g, r, cBill, c.bill);
    invoices::setOptionalAmount(g, r, cUncollect, c.uncollect);
}

// The reverse of showCells for the editable cells. The customer number, cover, doubt and marks
// stay as the listing or the run set them.
void TBatchTaxPaper_f::readRow(int r) {
    if (r < 0 || r >= int(rows_.size())) return;
    ui::GridData& g = taGrid1->data();
    BatchIssueRow& row = rows_[r];
    invoices::BatchPrintRow& c = row.cells;
    row.chosen = g.number(r, cChoice) != 0;
    c.compCode = g.text(r, cCompCode);
    c.compName = g.text(r, cCompName);
    c.ceo = g.text(r, cCeo);
    c.add1 = g.text(r, cAdd1);
    c.add2 = g.text(r, cAdd2);
    c.type = g.text(r, cType);
    c.classification = g.text(r, cClass);
    c.date = g.text(r, cDate);
    c.summary = g.text(r, cPummyung);
    c.businessCode = g.text(r, cBusiness);
    c.remark = g.text(r, cRemark);
    c.money = invoices::optionalAmount(g, r, cMoney);
    c.moneyCheck = invoices::optionalAmount(g, r, cMoneyCheck);
    c.bill = invoices::optionalAmount(g, r, cBill);
    c.uncollect = invoices::optionalAmount(g, r, cUncollect);
    // The zero-rated choice comes from listed_, as does the side given to the run.
    invoices::takeTypedAmounts(g, r, *this, kind_ == InvoiceKind::Tax,
                               listed_.vat == invoices::BatchVat::ZeroRated, c.supply, c.vat,
                               c.total);
}

// Changes only the working copy. The grid must be given the same date, or the next readRow of this
// row puts the grid's text back.
void TBatchTaxPaper_f::dateRow(int r, const QDate& date) {
    rows_[size_t(r)].cells.date = date.toString(kDate);
}

void TBatchTaxPaper_f::ac_prtExecute() {
    // The run pumps events, so another click can arrive here before the first call has returned.
    if (running_) return;
    // A cell still being typed into counts: the button takes no focus from its editor.
    if (!taGrid1->commitEdit()) return;
    const bool tax = kind_ == InvoiceKind::Tax;
    // Counts ticked rows without a number: of five rows, one unticked and one already issued,
    // three are waiting.
    int waiting = 0;
    for (const BatchIssueRow& r : rows_) waiting += r.waiting() ? 1 : 0;
    if (waiting == 0) {
        if (tax)
            ui::error(
                QStringLiteral("세금계산서를 발급할 대상이 없습니다. 확인 후 다시 시도하시오."));
        else
            ui::information(
                QStringLiteral("세금서를 발급할 대상이 없습니다. 확인 후 다시 시도하십시오."));
        return;
    }
    const bool preview = cmb_preview->currentIndex() == 0;
    const QString what = tax ? QStringLiteral("세금계산서") : QStringLiteral("계산서");
    const QString question = preview
                                 ? QStringLiteral(
                                       "%1건의 %2 미리보기 후 인쇄(발급) 하도록 선택하였습니다.\r\r"
                                       "지금 미리보기 후 인쇄를 시작 하시겠습니까?")
                                 : QStringLiteral(
                                       "%1건의 %2 바로 인쇄(발급) 하도록 선택하였습니다.\r\r"
                                       "지금 인쇄를 시작 하시겠습니까?");
    if (!ui::confirm(
            question.arg(countText(waiting), text::withParticle(what, text::Particle::Object))))
        return;
    // A cancel left over from an earlier run would otherwise stop this one before its first row.
    bm_exit = false;
    setRunning(true);
    // Events are handled before the flag is read, so a cancel click already queued takes effect
    // before the next row starts.
    auto stop = [this] {
        QCoreApplication::processEvents();
        return bm_exit;
    };
    // Called for refused rows too; those keep their cells as shown, and only the totals are
    // refreshed.
    auto rowDone = [this](int row) {
        PrintRow = row;
        // An issued row shows its number, and all its cells: one found stored by an earlier
        // 발급 shows what was stored.
        if (rows_[size_t(row)].issued()) showCells(row);
        UpdateSelectionTotals();
        QCoreApplication::processEvents();
    };
    const invoices::BatchRunResult result =
        invoices::BatchRun(*dbmdl_f, kind_, listed_.side).run(rows_, preview, stop, rowDone, this);
    setRunning(false);
    PrintRow = -1;
    UpdateSelectionTotals();
    if (!result.refused.isEmpty()) {
        QString details;
        for (const auto& r : result.refused)
            if (!r.details.isEmpty()) details += r.details + u'\n';
        QStringList parts;
        // Splits the refusals by whether the store's outcome is known: three refused with one in
        // doubt gives failed 2 and unknown 1, shown as two paragraphs of one message.
        const int failed = result.refusedCount(false), unknown = result.refusedCount(true);
        if (failed > 0)
            parts << QStringLiteral(
                         "다음 %1건의 %2 저장하지 못하여 발급하지 않았습니다. 이 "
                         "거래처는 발급 대기로 남아 있습니다.\n\n%3")
                         .arg(countText(failed))
                         .arg(text::withParticle(what, text::Particle::Topic),
                              result.refusalText(false));
        // A row whose store may have landed is neither issued nor simply waiting: the next
        // 발급 looks it up first.
        if (unknown > 0)
            parts << QStringLiteral(
                         "다음 %1건의 %2 저장되었는지 알 수 없습니다. 다음 발급 때 "
                         "먼저 저장되었는지 확인하여, 저장되었으면 그 번호로 발급하고 "
                         "두 번 저장하지 않습니다.\n\n%3")
                         .arg(countText(unknown))
                         .arg(text::withParticle(what, text::Particle::Topic),
                              result.refusalText(true));
        ui::error(parts.join(QStringLiteral("\n\n")), details);
    }
    // These rows count as issued and are not among the refused, so they get a message of their
    // own. A printing failure comes last and can follow either message, since rows handled before
    // it keep their results.
    const QString storedBefore = result.storedBeforeText(kind_);
    if (!storedBefore.isEmpty()) ui::information(storedBefore);
    if (!result.failure.isEmpty()) ui::error(result.failure, result.failureDetails);
}
