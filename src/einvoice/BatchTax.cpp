/*
 * Keeps one BatchElectronicRow per grid record, at the same index, and issues the ticked ones. A
 * listing fills rows_ through takeCustomers, fillRow shows a row in the grid and readRow takes the
 * user's edits back. ac_prtExecute counts the eligible rows, asks for confirmation and picks the
 * service; issueThrough checks that the service can be used; runWith completes the rows with the
 * own business and passes them to BatchElectronicRun. The run changes rows_ directly, and its
 * marks are copied to the grid after each row.
 */
#include "einvoice/BatchTax.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "common/program/ProviderBranch.h"
#include "einvoice/ServiceModule.h"
#include "platform/db/DbError.h"
#include "platform/text/CodePage.h"
#include "platform/text/Particle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/MessageBox.h"

// Each points to the window of its kind most recently created, or is null once that window is
// gone.
TBatchTax_f* BatchTax_f = nullptr;
TBatchTaxE_f* BatchTaxE_f = nullptr;

using einvoice::BatchElectronicRow;

namespace {
// fillRow writes dates in this form and readRow parses them with it, so both must keep using the
// same one.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// What the tax and the exempt window say differently.
struct Texts {
    const char* objectName;
    QString title, word;
};
// The texts are built on first use and live until the program ends. The constructor can thus use
// them for its base class, before any member of the window exists.
const Texts& textsOf(bool tax) {
    static const Texts t{"BatchTax_f", QStringLiteral("전자세금계산서 일괄 발급"),
                         QStringLiteral("전자세금계산서")};
    static const Texts e{"BatchTaxE_f", QStringLiteral("전자계산서 일괄 발급"),
                         QStringLiteral("전자계산서")};
    return tax ? t : e;
}

// Does no trimming, so callers for whom blanks count as empty trim the result themselves.
QString setting(const char* column) {
    return settingsrow::text(dbmdl_f, QString::fromLatin1(column));
}
}  // namespace

// The kind is fixed here for the window's lifetime. rowCount and rowState reach this class's
// versions only after the base constructor has finished, so the first totals are worked out here,
// over an empty rows_.
TBatchTax_f::TBatchTax_f(bool tax, QWidget* parent)
    : invoices::BatchWindow(tax, textsOf(tax).title, invoices::BlueRows::Issued, parent) {
    setObjectName(QString::fromLatin1(textsOf(tax).objectName));
    discountZeros_ = true;
    issueRow()->addWidget(btn_print);
    issueRow()->addWidget(btn_cnc);
    UpdateSelectionTotals();

    connect(btn_print, &QPushButton::clicked, this, &TBatchTax_f::ac_prtExecute);
    // The cast relies on false being passed by TBatchTaxE_f alone. That object is still under
    // construction here, so its pointer is only stored.
    if (tax)
        BatchTax_f = this;
    else
        BatchTaxE_f = static_cast<TBatchTaxE_f*>(this);
}

TBatchTax_f::~TBatchTax_f() {
    // The comparison keeps a closing window from clearing the pointer of another one opened after
    // it.
    if (BatchTax_f == this) BatchTax_f = nullptr;
    if (BatchTaxE_f == this) BatchTaxE_f = nullptr;
}

// The values are given by position and must follow the field order of BatchRowState. r is not
// checked and has to be a valid record.
invoices::BatchRowState TBatchTax_f::rowState(int r) const {
    const BatchElectronicRow& row = rows_[size_t(r)];
    return {row.chosen, row.issued(), row.cuNo, row.inv.supply, row.inv.vat, row.inv.total};
}

// Replaces the whole list and keeps the order of customers, on which the match with the grid
// records rests. What is not set here keeps its default: the row starts ticked, without marks, and
// its payment amounts hold no value. Own business, trade and VAT flags are added by runWith just
// before sending.
void TBatchTax_f::takeCustomers(const std::vector<invoices::BatchCustomer>& customers) {
    const QDate date = workingDate();
    const QString receipt = setting("se_youngsu").trimmed();
    rows_.clear();
    rows_.reserve(customers.size());
    for (const invoices::BatchCustomer& c : customers) {
        BatchElectronicRow r;
        r.cuNo = c.cuNo;
        r.cover = c.cover;
        einvoice::BatchInvoice& inv = r.inv;
        inv.counter.number = c.saup;
        inv.counter.subNumber = c.subcode;
        inv.counter.name = c.name;
        inv.counter.ceo = c.ceo;
        inv.counter.condition = c.type;
        inv.counter.item = c.classification;
        inv.contacts[0] = {c.person1, c.mail1, c.phone1};
        inv.contacts[1] = {c.person2, c.mail2, c.phone2};
        inv.date = date;
        inv.item = c.summary;
        inv.receipt = receipt;
        inv.supply = double(c.supply.value());
        inv.vat = double(c.vat.value());
        inv.total = double(c.total.value());
        r.add1 = c.add1;
        r.add2 = c.add2;
        inv.counter.address = einvoice::joinedAddress(c.add1, c.add2);
        rows_.push_back(std::move(r));
    }
}

// Shows what rows_ holds and ignores the customer passed in, so a row filled again keeps its edits
// and marks.
void TBatchTax_f::fillRow(int r, const invoices::BatchCustomer&) {
    ui::GridData& g = taGrid1->data();
    const BatchElectronicRow& row = rows_[size_t(r)];
    const einvoice::BatchInvoice& inv = row.inv;
    g.setNumber(r, cCount, r + 1);
    g.setNumber(r, cChoice, row.chosen ? 1 : 0);
    g.setNumber(r, cCuno, row.cuNo);
    g.setText(r, cMark1, row.mark1);
    g.setText(r, cMark2, row.mark2);
    g.setText(r, cCompCode, inv.counter.number);
    g.setText(r, cCompSubCode, inv.counter.subNumber);
    g.setText(r, cCompName, inv.counter.name);
    g.setText(r, cCeo, inv.counter.ceo);
    g.setText(r, cAdd1, row.add1);
    g.setText(r, cAdd2, row.add2);
    g.setText(r, cType, inv.counter.condition);
    g.setText(r, cClass, inv.counter.item);
    g.setText(r, cPerson1, inv.contacts[0].name);
    g.setText(r, cPhone1, inv.contacts[0].tel);
    g.setText(r, cMail1, inv.contacts[0].email);
    g.setText(r, cPerson2, inv.contacts[1].name);
    g.setText(r, cPhone2, inv.contacts[1].tel);
    g.setText(r, cMail2, inv.contacts[1].email);
    // An invalid date gives an empty text, which readRow turns back into an invalid date.
    g.setText(r, cDate, inv.date.toString(kDate));
    g.setText(r, cPummyung, inv.item);
    // A negative column index means the grid lacks that column; the amount then lives in the row
    // alone.
    if (cVos >= 0) g.setNumber(r, cVos, inv.supply);
    if (cTax >= 0) g.setNumber(r, cTax, inv.vat);
    g.setNumber(r, cSum, inv.total);
    g.setText(r, cBusiness, inv.receipt);
    g.setText(r, cRemark, inv.memo);
    invoices::setOptionalAmount(g, r, cMoney, inv.cash);
    invoices::setOptionalAmount(g, r, cMoneyCheck, inv.cheque);
    invoices::setOptionalAmount(g, r, cBill, inv.note);
    invoices::setOptionalAmount(g, r, cUncollect, inv.credit);
}

// The counterpart of fillRow: a cell editable there must be read here too, or the edit never
// reaches the document. cuNo, cover and the marks are not read back, as they come from the listing
// and the run. An index outside rows_ is ignored.
void TBatchTax_f::readRow(int r) {
    if (r < 0 || r >= int(rows_.size())) return;
    ui::GridData& g = taGrid1->data();
    BatchElectronicRow& row = rows_[size_t(r)];
    einvoice::BatchInvoice& inv = row.inv;
    row.chosen = g.number(r, cChoice) != 0;
    inv.counter.number = g.text(r, cCompCode);
    inv.counter.subNumber = g.text(r, cCompSubCode);
    inv.counter.name = g.text(r, cCompName);
    inv.counter.ceo = g.text(r, cCeo);
    row.add1 = g.text(r, cAdd1);
    row.add2 = g.text(r, cAdd2);
    // The document uses the joined address, so it is rebuilt whenever the two cells are read. Two
    // empty cells give a single blank, not an empty text.
    inv.counter.address = einvoice::joinedAddress(row.add1, row.add2);
    inv.counter.condition = g.text(r, cType);
    inv.counter.item = g.text(r, cClass);
    inv.contacts[0] = {g.text(r, cPerson1), g.text(r, cMail1), g.text(r, cPhone1)};
    inv.contacts[1] = {g.text(r, cPerson2), g.text(r, cMail2), g.text(r, cPhone2)};
    // A date emptied or typed in another form is no date: the run refuses that row.
    inv.date = QDate::fromString(g.text(r, cDate).trimmed(), kDate);
    inv.item = g.text(r, cPummyung);
    inv.receipt = g.text(r, cBusiness);
    inv.memo = g.text(r, cRemark);
    // An optional keeps a cell without a value apart from a typed 0, a difference the document
    // shows.
    inv.cash = invoices::optionalAmount(g, r, cMoney);
    inv.cheque = invoices::optionalAmount(g, r, cMoneyCheck);
    inv.note = invoices::optionalAmount(g, r, cBill);
    inv.credit = invoices::optionalAmount(g, r, cUncollect);
    // The amounts go through one shared helper with the window's kind and the listed VAT class,
    // instead of being copied cell by cell: the supply and VAT columns may not exist.
    invoices::takeTypedAmounts(g, r, *this, tax_, listed_.vat == invoices::BatchVat::ZeroRated,
                               inv.supply, inv.vat, inv.total);
}

void TBatchTax_f::ac_prtExecute() {
    // A run processes events between rows, so a click can arrive while one is under way; without
    // this check a second run would start inside the first, on the same rows_.
    if (running_) return;
    // A cell still being typed into counts: the button takes no focus from its editor.
    if (!taGrid1->commitEdit()) return;
    const QString word = textsOf(tax_).word;
    int eligible = 0;
    // Uses the same test as the run, so the number confirmed is the number of rows it will try. Of
    // five rows with one unticked and another already issued, three count.
    for (const BatchElectronicRow& r : rows_) eligible += r.eligible() ? 1 : 0;
    if (eligible == 0) {
        ui::information(QStringLiteral("%1 발급할 대상이 없습니다. 확인 후 다시 시도하십시오.")
                            .arg(text::withParticle(word, text::Particle::Object)));
        return;
    }
    if (!ui::confirm(
            QStringLiteral("%1건의 %2 발급하도록 선택하였습니다.\n\n지금 "
                           "발급하시겠습니까?")
                .arg(countText(eligible), text::withParticle(word, text::Particle::Object))))
        return;
    const provider::Texts texts = tax_ ? provider::taxTexts() : provider::exemptTexts();
    // The name is compared exactly. Any other value, an empty one included, leads to the question
    // at the end.
    const QString chosen = setting("ki_connected");
    if (chosen == QLatin1String("SmileEDI")) {
        // The notice leads to the service's page of the invoices sent.
        issueThrough(einvoice::BatchService::SmileEdi,
                     !setting("smile_id").isEmpty() && !setting("smile_pw").isEmpty(),
                     texts.smileMissing, QStringLiteral("Tsmileedi_setting_f"),
                     QStringLiteral("TSmileediOk_f"));
        return;
    }
    // The settings are tested trimmed because runWith sends them trimmed: a cell of blanks would
    // otherwise pass here and go out empty.
    if (chosen == QLatin1String("Hiworks")) {
        // The notice tells the user to finish the dispatch on the Hiworks page.
        issueThrough(einvoice::BatchService::Hiworks,
                     !setting("hiworks_domain").trimmed().isEmpty() &&
                         !setting("hiworks_id").trimmed().isEmpty() &&
                         !setting("hiworks_no").trimmed().isEmpty(),
                     texts.hiworksMissing, QStringLiteral("Thiworks_setting_f"),
                     QStringLiteral("Thiwork_ok_f"));
        return;
    }
    // No service chosen: said plainly rather than ending without a word; 취소 never shows.
    if (ui::informationYes(texts.none)) {
        // Set before the settings window is opened, so the value is already there while that
        // window starts.
        programState().op_frm3 = QStringLiteral("edi");
        lookup::run(QStringLiteral("TSetting_f"), this);
    }
}

// Settings and module are both checked before runWith, so no number is claimed for a service that
// cannot be used. After a visit to the settings window the issue is not resumed; the user presses
// 발급 again.
void TBatchTax_f::issueThrough(einvoice::BatchService service, bool settingsComplete,
                               const QString& missing, const QString& settingsWindow,
                               const QString& doneWindow) {
    if (!settingsComplete) {
        if (ui::informationYes(missing)) lookup::run(settingsWindow, this);
        return;
    }
    if (!einvoice::moduleReady(service == einvoice::BatchService::SmileEdi
                                   ? QStringLiteral("SmileEDI")
                                   : QStringLiteral("Hiworks")))
        return;
    // failure is filled only when an exception ended the run. The notice therefore also follows a
    // run that was stopped or had refused rows.
    if (runWith(service).failure.isEmpty()) lookup::run(doneWindow, this);
}

// Prepares the run, completes the rows and drives it to its end. Standard exceptions from the run
// itself are turned into a message and result.failure.
einvoice::BatchSendResult TBatchTax_f::runWith(einvoice::BatchService service) {
    einvoice::BatchElectronicRun run(*dbmdl_f, service);
    const TProgramState& st = programState();
    // Filled by position, so the order here must match the fields of the struct.
    run.issuer = {st.e_channel, st.e_compnum, st.e_userid, st.e_passwd};
    const auto ansi = [](const char* column) { return text::toAnsi(setting(column).trimmed()); };
    run.account = {ansi("hiworks_domain"), ansi("hiworks_id"), ansi("hiworks_no"),
                   st.Hiworks_Partner_no};
    // The own business as the settings row holds it, the same for every row of the run.
    einvoice::Party own;
    own.number = setting("my_saup");
    own.subNumber = setting("my_subcode");
    own.name = setting("my_name");
    own.ceo = setting("my_daepyo");
    own.address = einvoice::joinedAddress(setting("my_add1"), setting("my_add2"));
    own.condition = setting("my_uptae");
    own.item = setting("my_jongmok");
    const einvoice::Contact ownContact{setting("my_damdang"), setting("my_email"),
                                       setting("my_tel")};
    const einvoice::Trade trade = listed_.side == invoices::BatchSide::Purchase
                                      ? einvoice::Trade::Purchase
                                      : einvoice::Trade::Sale;
    // Unticked rows are completed as well, since the run does its own choosing. exempt has to be
    // right before the run starts: the claim's VAT kinds and the wording of the messages depend on
    // it.
    for (BatchElectronicRow& r : rows_) {
        r.inv.own = own;
        r.inv.ownContact = ownContact;
        r.inv.trade = trade;
        r.inv.exempt = !tax_;
        r.inv.zeroRated = listed_.vat == invoices::BatchVat::ZeroRated;
    }
    // Cleared before any event is processed, or a 취소 left from an earlier run would stop this one
    // at its first row.
    bm_exit = false;
    setRunning(true);
    ui::GridData& g = taGrid1->data();
    einvoice::BatchSendResult result;
    try {
        result = run.run(
            rows_,
            [this] {
                // Pending events are handled first, so a 취소 clicked while the previous row was
                // being sent is seen before the next one goes out.
                QCoreApplication::processEvents();
                return bm_exit;
            },
            [this, &g](int row) {
                g.setText(row, cMark1, rows_[size_t(row)].mark1);
                g.setText(row, cMark2, rows_[size_t(row)].mark2);
                QCoreApplication::processEvents();
            });
    } catch (const std::exception& e) {
        // The assignment from run.run did not take place, so the counts stay 0 even if rows were
        // issued before the exception. Those rows keep their marks in rows_. The text set here
        // also keeps the closing notice from opening.
        result.failure = textsOf(tax_).word + QStringLiteral(" 전송에 문제가 발생하였습니다.");
        ui::error(result.failure, db::details(e));
    }
    // Reached after a failure as well, because the handler does not return; otherwise the window
    // would stay locked. The totals follow because issued rows have changed state.
    setRunning(false);
    UpdateSelectionTotals();
    return result;
}
