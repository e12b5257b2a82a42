/*
 * Lets the clerk write an electronic invoice and issues it through SmileEDI or Hiworks; one dialog
 * class serves four forms, told apart by a FormVariant. Customer, product and earlier deal lines
 * come from search windows, which reach the form through targets registered under its tags. Line
 * amounts are worked out from quantity and price or from a typed supply, and the totals are summed
 * from the cells. On sending, invoice() copies the controls into an ElectronicInvoice, send()
 * checks it and hands it to ElectronicIssue together with `cover`, the deals it stands for. A
 * snapshot of the entered controls decides when clearing or closing must ask first.
 */
#include "einvoice/ElectronicForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/money/LineAmounts.h"
#include "common/program/ProgramState.h"
#include "common/program/UserInfoCheck.h"
#include "einvoice/ElectronicFormParts.h"
#include "einvoice/ElectronicIssue.h"
#include "einvoice/FormRules.h"
#include "einvoice/ServiceModule.h"
#include "invoices/InvoiceFormParts.h"
#include "invoices/InvoiceModel.h"
#include "invoices/InvoiceNumbering.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/einvoice/HiworksBillApi.h"
#include "platform/einvoice/SmileEdiAgent.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/CodePage.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"

namespace einvoice {

using money::Decimal3;
using money::Won;

// Each variant is built on the first call and lives until the program ends, so the reference stays
// good for any form.
const FormVariant& smileTaxVariant() {
    static const FormVariant v{"Smileedi_f",         Service::SmileEdi, false,
                               "Smileedi",           "Smileedi",        "세금계산서발급- SmileEDI",
                               "전자세금계산서발행", "02070400"};
    return v;
}
const FormVariant& smileExemptVariant() {
    static const FormVariant v{"SmileediE_f",    Service::SmileEdi, true,
                               "SmileediE",      "SmileediE",       "계산서발급- SmileEDI",
                               "전자계산서발행", "02070400"};
    return v;
}
// The fourth and fifth texts differ in case here, while in the other three variants they are
// equal, so one cannot simply be copied from the other.
const FormVariant& hiworksTaxVariant() {
    static const FormVariant v{"Hiworks_f",
                               Service::Hiworks,
                               false,
                               "Hiworks",
                               "hiworks",
                               "세금계산서발급- Hiworks",
                               "전자세금계산서발행",
                               "02070300"};
    return v;
}
const FormVariant& hiworksExemptVariant() {
    static const FormVariant v{"HiworksE_f",     Service::Hiworks, true,
                               "HiworksE",       "HiworksE",       "계산서발급- Hiworks",
                               "전자계산서발행", "02070300"};
    return v;
}

namespace {
// Empties a line's cells but its month, which follows the issue date.
void clearBelowMonth(TElectronicInvoice_f::Line& l) {
    l.day->clear();
    l.product->clear();
    l.gukuk->clear();
    l.su->setValue(Decimal3());
    l.dan->setValue(Decimal3());
    l.won->setValue(Won());
    // Lines of an exempt form have no tax cell, so the pointer is tested before each use.
    if (l.tax) l.tax->setValue(Won());
    l.bigo->clear();
}
}  // namespace

// The product search's target of one item line.
class ElectronicLineProduct : public ProductTarget {
  public:
    // `line` counts from 1, as applyProductTo expects it.
    ElectronicLineProduct(TElectronicInvoice_f* form, int line, const QString& tag)
        : form_(form), line_(line), reg_(tag, this) {}
    std::optional<price::Side> priceSide() const override { return form_->productSide(); }
    int priceCustomer() const override { return form_->cu_no; }
    void applyProduct(const ProductPick& pick) override { form_->applyProductTo(line_, pick); }

  private:
    // Members are built in this order: reg_ comes last, so the target is registered only when form
    // and line are set, and at destruction the registration goes first.
    TElectronicInvoice_f* form_;
    int line_;
    lookup::TargetRegistration<ProductTarget> reg_;
};

// The controls must exist before readSettings fills them. The tags keep the searches apart: for
// the tag "Smileedi" the customer target is "Smileedi0", the invoice line target is the bare tag,
// and the product targets end in 1 to 4. The request is opened last, on a form that already holds
// its defaults.
TElectronicInvoice_f::TElectronicInvoice_f(const FormVariant& v, QWidget* parent)
    : QDialog(parent), v_(v) {
    setObjectName(QString::fromLatin1(v.objectName));
    setWindowTitle(QString::fromUtf8(v.caption));
    build();
    customerlookup::registerTarget(tag(0), this);
    invoices::invoicelinelookup::registerTarget(QString::fromLatin1(v_.tag), this);
    for (int n = 1; n <= 4; ++n)
        productTargets_.push_back(std::make_unique<ElectronicLineProduct>(
            this, n, QString::fromLatin1(v_.productTag) + QString::number(n)));
    readSettings();
    openFromRequest();
}

// Only the two targets registered by hand are withdrawn here; the product targets are owned by
// productTargets_ and go with it.
TElectronicInvoice_f::~TElectronicInvoice_f() {
    customerlookup::unregisterTarget(tag(0), this);
    invoices::invoicelinelookup::unregisterTarget(QString::fromLatin1(v_.tag), this);
}

QString TElectronicInvoice_f::tag(int n) const {
    return QString::fromLatin1(v_.tag) + QString::number(n);
}

// Fills the form's defaults and the issuer's own side from the stored settings. A stored word that
// matches neither choice leaves the radio buttons and the VAT combo as they were.
void TElectronicInvoice_f::readSettings() {
    invoices::applyLineDecimals(lines);
    const QString yc = settingOrEmpty(QStringLiteral("se_youngsu"));
    if (yc == QStringLiteral("영수")) rdo_y->setChecked(true);
    if (yc == QStringLiteral("청구")) rdo_c->setChecked(true);
    if (cmb_tax_inout) {
        const QString calc = settingOrEmpty(QStringLiteral("se_calc"));
        // Index 0 means tax included and index 1 tax on top; CalcLine and saveVatMode rely on the
        // same order.
        if (calc == QStringLiteral("세액포함")) cmb_tax_inout->setCurrentIndex(0);
        if (calc == QStringLiteral("세액별도")) cmb_tax_inout->setCurrentIndex(1);
    }
    lab_Sconumber->setText(settingOrEmpty(QStringLiteral("my_saup")));
    edt_Ssconumber->setText(settingOrEmpty(QStringLiteral("my_subcode")));
    edt_Sconame->setText(settingOrEmpty(QStringLiteral("my_name")));
    edt_Sceo->setText(settingOrEmpty(QStringLiteral("my_daepyo")));
    edt_Saddress->setText(settingOrEmpty(QStringLiteral("my_add1")) + u' ' +
                          settingOrEmpty(QStringLiteral("my_add2")));
    edt_Scondition->setText(settingOrEmpty(QStringLiteral("my_uptae")));
    edt_Sitem->setText(settingOrEmpty(QStringLiteral("my_jongmok")));
    edt_Spename->setText(settingOrEmpty(QStringLiteral("my_damdang")));
    edt_Semail->setText(settingOrEmpty(QStringLiteral("my_email")));
    edt_Stel->setText(settingOrEmpty(QStringLiteral("my_tel")));
}

// The lock is remembered in tradeLocked_ because btn_kind_choiceClick enables all combos at once
// and has to put this one back.
void TElectronicInvoice_f::setTrade(int index, bool enabled) {
    cmb_gubun->setCurrentIndex(index);
    cmb_gubun->setEnabled(enabled);
    tradeLocked_ = !enabled;
    placePanels();
}

// ---- amounts

void TElectronicInvoice_f::CalcLine(int n) {
    Line& l = lines[size_t(n - 1)];
    const Decimal3 q = l.su->value(), p = l.dan->value();
    // An exempt line, and a zero-rated one (its tax cell disabled), keep quantity x price as it
    // is, fraction and sign included.
    if (!isTax() || !l.tax->isEnabled()) {
        // 1.5 x 333 stays 499.5 here. The test above asks isTax() first, since an exempt line has
        // no tax cell to look at.
        l.won->setAmount(money::unroundedLineAmount(q, p));
        return;
    }
    // Without a quantity or a price there is nothing to multiply, and both amounts go to zero
    // instead of keeping those of an earlier entry.
    if (q == Decimal3() || p == Decimal3()) {
        l.won->setValue(Won());
        l.tax->setValue(Won());
        return;
    }
    const int mode = cmb_tax_inout->currentIndex();
    // With no VAT mode selected the amounts stay as they are.
    if (mode < 0) return;
    try {
        // Both results are computed before either cell is written, so an amount out of range
        // leaves supply and tax as they were.
        const money::LineAmounts a = money::lineAmounts(q, p, mode == 0 ? u'I' : u'O');
        l.won->setValue(a.supply);
        l.tax->setValue(a.vat);
    } catch (const money::RangeError&) {
        ui::information(
            QStringLiteral("품목%1의 금액이 너무 큽니다. 수량이나 단가를 고치시오.").arg(n));
    }
}

// The counterpart of CalcLine for a supply typed by hand: it works out only the tax and leaves
// quantity and price alone. Exempt and zero-rated lines have no tax to fill and are passed over.
void TElectronicInvoice_f::CalcLineTax(int n) {
    Line& l = lines[size_t(n - 1)];
    if (!l.tax || !l.tax->isEnabled()) return;
    const double s = l.won->amount();
    if (s == 0) {
        l.won->setValue(Won());
        l.tax->setValue(Won());
        return;
    }
    // A typed supply always gets ten percent on top, whatever the VAT mode; it keeps its fraction.
    try {
        // A supply of 15000 gets a tax of 1500. If the amount is out of range the tax cell keeps
        // its former value.
        l.tax->setValue(money::vatOfTypedSupply(s));
    } catch (const money::RangeError&) {
        ui::information(QStringLiteral("품목%1의 공급가액이 너무 큽니다.").arg(n));
    }
}

// Nothing is recalculated from quantity and price, so amounts typed by hand count as typed.
// Supplies of 10000 and 2000 with taxes of 1000 and 200 give 12000, 1200 and 13200. On an exempt
// form the tax sum stays 0, and the boxes for tax and total are filled only where they exist.
void TElectronicInvoice_f::gong_tax() {
    // Plain sums of what the cells hold.
    double gum = 0, vat = 0;
    for (const Line& l : lines) {
        gum += l.won->amount();
        if (l.tax) vat += l.tax->amount();
    }
    ced_handgum->setAmount(gum);
    if (ced_handvat) ced_handvat->setAmount(vat);
    if (ced_handsum) ced_handsum->setAmount(gum + vat);
}

// ---- dates and numbers

void TElectronicInvoice_f::setMonths() {
    // All four lines get the month, used or not, and lose it when the date is empty; the days stay
    // as typed.
    const std::optional<QDate> d = dte_date->date();
    for (Line& l : lines) l.month->setText(d ? twoDigits(d->month()) : QString());
}

// The number's volume is derived from the date, so a new date also brings a new proposal, which
// replaces a number typed or stepped before.
void TElectronicInvoice_f::dateChanged() {
    setMonths();
    ReadIssueNumber();
}

// Proposes the next free number in the volume of the issue date. A date without a volume empties
// both parts and still counts as success. False means that a message has been shown and both
// number boxes are unchanged, which lets callers stop before they clear anything.
bool TElectronicInvoice_f::ReadIssueNumber() {
    const std::optional<QDate> d = dte_date->date();
    const QString volume = d ? invoices::InvoiceNumbering::volumeOf(*d) : QString();
    if (volume.isEmpty()) {
        edt_bun1->clear();
        edt_bun2->clear();
        return true;
    }
    try {
        const std::optional<QString> next =
            invoices::InvoiceNumbering(*dbmdl_f).proposeNext(volume);
        if (!next) {
            ui::information(invoices::InvoiceNumbering::noNumberLeftMessage(volume));
            return false;
        }
        edt_bun1->setText(volume);
        edt_bun2->setText(*next);
        return true;
    } catch (const invoices::NumberingError& e) {
        ui::information(e.message());
    } catch (const std::exception& e) {
        ui::error(db::userText(QStringLiteral("일련번호를 읽지 못했습니다."), e), db::details(e));
    }
    return false;
}

// A refused step, such as one past 9999, shows the message and leaves the number as it was.
void TElectronicInvoice_f::stepNumber(int step) {
    const std::optional<QString> n = steppedNumber(edt_bun2->text(), step);
    if (!n) {
        ui::information(QStringLiteral("일련번호는 0001부터 9999까지의 네 자리 숫자입니다."));
        return;
    }
    edt_bun2->setText(*n);
}

void TElectronicInvoice_f::btn_allClick() {
    const std::optional<QDate> d = dte_date->date();
    if (!d) return;
    // Only lines that already have a day take over the issue day, so unused lines stay empty.
    for (Line& l : lines)
        if (!l.day->text().isEmpty()) l.day->setText(twoDigits(d->day()));
}

// ---- recipient kind and invoice kind

RecipientKind TElectronicInvoice_f::recipientKind() const {
    // None is the answer while no button is checked; invoice() passes it on as it is.
    if (rdo_company->isChecked()) return RecipientKind::Company;
    if (rdo_person->isChecked()) return RecipientKind::Person;
    if (rdo_foreigner->isChecked()) return RecipientKind::Foreigner;
    return RecipientKind::None;
}

// A change of kind empties the recipient and the lines: what the clerk typed there goes only
// when he says so.
bool TElectronicInvoice_f::mayClearTyped() {
    // The question comes only when an entered control differs from the last snapshot; on an
    // untouched form the first test already answers yes.
    return !snapshot_.differs(enteredControls()) ||
           ui::confirm(QStringLiteral("입력한 공급받는자와 품목이 모두 지워집니다. "
                                      "계속하시겠습니까?"));
}

// The clicked button is already checked when this runs, while shownKind_ still holds the kind the
// form is laid out for. Every refusal therefore goes back to shownKind_, with None falling to the
// company button. In Qt setChecked emits toggled but not clicked, so going back does not count as
// another click.
void TElectronicInvoice_f::recipientKindClicked(RecipientKind kind) {
    if (!mayClearTyped()) {
        (shownKind_ == RecipientKind::Person      ? rdo_person
         : shownKind_ == RecipientKind::Foreigner ? rdo_foreigner
                                                  : rdo_company)
            ->setChecked(true);
        return;
    }
    if (kind == RecipientKind::Foreigner)
        ui::information(
            QStringLiteral("외국인일 경우 외국인등록번호 또는 여권번호를 비고란에 입력하시오.\n\n"
                           "주민등록번호란에는 \"9999999999999\"로 자동 입력됩니다."));
    if (!ReadIssueNumber()) {
        // The number could not be read: the form stays as it was, the kind included.
        QRadioButton* before = shownKind_ == RecipientKind::Person      ? rdo_person
                               : shownKind_ == RecipientKind::Foreigner ? rdo_foreigner
                                                                        : rdo_company;
        before->setChecked(true);
        return;
    }
    // The order matters: clearing empties the registration number and the months, so the thirteen
    // nines and setMonths have to come after it. The snapshot is last, so none of these automatic
    // values counts as typed.
    applyRecipientKind(kind);
    ClearRecipientAndItems();
    setMonths();
    if (kind == RecipientKind::Foreigner) edt_Rconumber->setText(QStringLiteral("9999999999999"));
    takeSnapshot();
}

// A person and a foreigner share one layout; only a company shows representative, business type,
// item and sub-number. The fields are hidden but not emptied here; recipientKindClicked clears
// them afterwards.
void TElectronicInvoice_f::applyRecipientKind(RecipientKind kind) {
    shownKind_ = kind;
    const bool company = kind == RecipientKind::Company;
    lab_RTconumber->setText(company ? QStringLiteral("등록\n번호")
                                    : QStringLiteral("주민등\n록번호"));
    lab_RTconame->setText(company ? QStringLiteral("상호") : QStringLiteral("성명"));
    lab_RTaddress->setText(company ? QStringLiteral("사업장") : QStringLiteral("주소"));
    for (QWidget* x :
         std::initializer_list<QWidget*>{lab_RTceo, lab_RTcondition, lab_RTitem, lab_RTsconumber,
                                         edt_Rceo, edt_Rcondition, edt_Ritem, edt_Rsconumber})
        x->setVisible(company);
}

void TElectronicInvoice_f::lockKind() {
    // Until 선택 the form takes no other input: the kind clears the invoice when it is applied.
    for (QWidget* w : findChildren<QWidget*>()) {
        // The editor inside a DateBox is passed over, so the issue date stays open. Number boxes
        // are line edits too and are locked with the rest; push buttons are not, so the kind can
        // still be confirmed.
        if (w->parentWidget() && qobject_cast<ui::DateBox*>(w->parentWidget())) continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QRadioButton*>(w))
            w->setEnabled(false);
    }
    // The VAT mode has a meaning only for the kind with tax, so the combo is shown only for that
    // one.
    cmb_tax_inout->setVisible(rdo_kind_a->isChecked());
    btn_kind_choice->setFocus();
}

void TElectronicInvoice_f::btn_kind_choiceClick() {
    if (!mayClearTyped()) return;
    // Without a number for the month the form stays locked as it is; 선택 may be pressed again.
    if (!ReadIssueNumber()) return;
    // Everything is enabled in one sweep and the exceptions are taken back below: a locked trade
    // side, the totals, and the tax cells of a zero-rated invoice.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QRadioButton*>(w))
            w->setEnabled(true);
    // A deal's side stays as the deal has it.
    cmb_gubun->setEnabled(!tradeLocked_);
    // The totals are results of gong_tax or of taken-over deals and accept no typing.
    for (QWidget* w : std::initializer_list<QWidget*>{ced_handsum, ced_handgum, ced_handvat})
        w->setEnabled(false);
    // The disabled tax cell is also the mark by which CalcLine and CalcLineTax recognise a
    // zero-rated line.
    for (Line& l : lines) l.tax->setEnabled(rdo_kind_a->isChecked());
    ClearRecipientAndItems();
    setMonths();
    takeSnapshot();
}

// The mode is stored as the word that readSettings compares with, not as an index.
void TElectronicInvoice_f::saveVatMode(int index) {
    try {
        settingsrow::update(
            dbmdl_f, {{QStringLiteral("se_calc"),
                       index == 0 ? QStringLiteral("세액포함") : QStringLiteral("세액별도")}});
    } catch (const std::exception&) {
        // The combo keeps the new choice for this window; the stored one stays for the next.
        try {
            // A failure to reopen is dropped as well, so a change of mode shows no message either
            // way.
            settingsrow::reopen(dbmdl_f);
        } catch (const std::exception&) {
        }
    }
}

// ---- clearing

void TElectronicInvoice_f::ClearRecipientAndItems() {
    // Zero stands for no customer, so the next pick of a real one counts as a change in
    // applyCustomer.
    cu_no = 0;
    // The deals of the lines go with them: an invoice must not mark deals it does not cover.
    cover = {};
    for (QLineEdit* e :
         {edt_Rconumber, edt_Rsconumber, ced_Rconame, edt_Rceo, edt_Raddress, edt_Rcondition,
          edt_Ritem, edt_Rpename1, edt_Rtel1, edt_Remail1, edt_Rpename2, edt_Rtel2, edt_Remail2})
        e->clear();
    if (cb_RTperson1) {
        cb_RTperson1->setChecked(false);
        cb_RTperson2->setChecked(false);
    }
    for (Line& l : lines) {
        // The months go too, although they follow the issue date, so callers that go on with the
        // form run setMonths afterwards.
        l.month->clear();
        clearBelowMonth(l);
    }
    memo_bigo->clear();
    ced_handgum->setValue(Won());
    if (ced_handvat) ced_handvat->setValue(Won());
    if (ced_handsum) ced_handsum->setValue(Won());
}

// ---- lookups

void TElectronicInvoice_f::openCustomerSearch(const QString& text) {
    // The tag has to be set before the search opens: it names the target, registered in the
    // constructor, that receives the pick.
    programState().frm = tag(0);
    lookup::run(QStringLiteral("TCustomerFind_f"), this, text);
}

void TElectronicInvoice_f::openProductSearch(int line) {
    programState().frm = QString::fromLatin1(v_.productTag) + QString::number(line);
    lookup::run(QStringLiteral("TProductFind_f"), this);
}

void TElectronicInvoice_f::applyCustomer(const CustomerPick& pick) {
    // Another customer's invoice covers none of the deals carried in for the one before.
    if (pick.cu_no != cu_no) cover = {};
    // Set only after the comparison above; picking the same customer again refreshes the fields
    // and keeps the carried-in deals.
    cu_no = pick.cu_no;
    edt_Rconumber->setText(pick.saupDashed);
    edt_Rsconumber->setText(pick.cu_subcode);
    ced_Rconame->setText(pick.cu_name);
    edt_Rceo->setText(pick.cu_daepyo);
    edt_Raddress->setText(pick.addressLine);
    edt_Rcondition->setText(pick.cu_uptae);
    edt_Ritem->setText(pick.cu_jongmok);
    edt_Rpename1->setText(pick.cu_cudamdang);
    edt_Rtel1->setText(pick.cu_handphon);
    edt_Remail1->setText(pick.cu_email);
    edt_Rpename2->setText(pick.cu_cudamdang2);
    edt_Rtel2->setText(pick.cu_handphon2);
    edt_Remail2->setText(pick.cu_email2);
    if (cb_RTperson1) {
        // A contact is ticked exactly when the customer record has an e-mail address for it, so
        // ticks left by the customer before do not stay.
        cb_RTperson1->setChecked(!pick.cu_email.isEmpty());
        cb_RTperson2->setChecked(!pick.cu_email2.isEmpty());
    }
    lines[0].day->setFocus();
}

std::optional<price::Side> TElectronicInvoice_f::productSide() const {
    return invoices::tradeSide(cmb_gubun);
}

bool TElectronicInvoice_f::pickPurchase() const {
    // Index 1 is the purchase side, as in invoice(); an empty choice does not count as a purchase.
    return cmb_gubun->currentIndex() == 1;
}

// Month and day are filled from the issue date only where they are empty, so a day typed earlier
// survives the choice of a product.
void TElectronicInvoice_f::applyProductTo(int line, const ProductPick& pick) {
    Line& l = lines[size_t(line - 1)];
    if (const std::optional<QDate> d = dte_date->date()) {
        if (l.month->text().isEmpty()) l.month->setText(twoDigits(d->month()));
        if (l.day->text().isEmpty()) l.day->setText(twoDigits(d->day()));
    }
    l.product->setText(pick.pr_pummyung);
    l.gukuk->setText(pick.pr_gukuk);
    // A thousand thousandths is a quantity of 1. The cursor then goes to the quantity, the value
    // most likely to be changed next.
    l.su->setValue(Decimal3::fromThousandths(1000));
    l.dan->setValue(pick.price);
    l.su->setFocus();
}

invoices::PickVatClass TElectronicInvoice_f::pickVatClass() const {
    // The form's own class decides first. On a taxable form only the checked zero-rate button
    // makes a difference; no choice at all counts as taxable.
    if (!isTax()) return invoices::PickVatClass::Exempt;
    return rdo_kind_b && rdo_kind_b->isChecked() ? invoices::PickVatClass::ZeroRated
                                                 : invoices::PickVatClass::Taxable;
}

QString TElectronicInvoice_f::pickCustomerName() const {
    return ced_Rconame->text();
}

QString TElectronicInvoice_f::pickInvoiceDate() const {
    return dte_date->text();
}

void TElectronicInvoice_f::applyInvoiceLines(const invoices::InvoiceLinePick& pick) {
    // All four lines are emptied first, so that a pick with fewer lines leaves nothing of the
    // earlier ones behind; only the months stay.
    for (Line& l : lines) clearBelowMonth(l);
    // The form has room for four lines, and lines of the pick beyond the fourth are not shown.
    for (int i = 0; i < pick.lines.size() && i < 4; ++i) {
        const invoices::TakenLine& t = pick.lines[i];
        Line& l = lines[size_t(i)];
        // A summary line is dated with the invoice, whose month the form's month boxes hold.
        if (!t.wol.isEmpty() && !pick.summary) l.month->setText(t.wol);
        l.day->setText(t.il);
        l.product->setText(t.product);
        l.gukuk->setText(t.gukuk);
        l.su->setValue(t.su);
        l.dan->setValue(t.dan);
        l.won->setValue(t.supply);
        if (l.tax) l.tax->setValue(t.vat);
    }
    if (isTax()) {
        // The totals are taken from the pick and not summed from the cells, so they also hold for
        // a pick with more lines than the form shows.
        ced_handgum->setValue(pick.supply);
        ced_handvat->setValue(pick.vat);
        ced_handsum->setValue(pick.total);
    } else {
        ced_handgum->setValue(pick.supply);
    }
    // This replaces the deals of an earlier pick. It is what send() passes on with the invoice, so
    // it has to match the lines now on the form.
    cover = pick.cover;
}

void TElectronicInvoice_f::btn_mcfindClick() {
    // The bare tag, without a number, belongs to the target for invoice lines.
    programState().frm = QString::fromLatin1(v_.tag);
    if (!lookup::run(QStringLiteral("Tmcfind_f"), this))
        ui::information(QStringLiteral("[거래 불러오기] 창은 아직 사용할 수 없습니다."));
}

// ---- keys

void TElectronicInvoice_f::numberKeyUp() {
    // The text is rewritten only when typedNumber returns a new form of it for the current
    // recipient kind; the cursor then goes to the end, ready for the next digit.
    if (const std::optional<QString> t = typedNumber(recipientKind(), edt_Rconumber->text())) {
        edt_Rconumber->setText(*t);
        edt_Rconumber->setCursorPosition(int(t->size()));
    }
}

bool TElectronicInvoice_f::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_Rconumber && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Releases from auto-repeat are skipped, so a held key reworks the number once, when it is
        // let go. After Backspace the shortened text is left as it is.
        if (key->key() != Qt::Key_Backspace && !key->isAutoRepeat()) numberKeyUp();
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (!e || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) return false;
    // Only number boxes have text to commit, which they may refuse; plain line edits pass straight
    // through.
    auto commit = [&] {
        if (auto* b = qobject_cast<ui::NumberBox*>(e)) return b->commitText();
        return true;
    };
    // Enter in an empty name opens the customer search; once a name is there it moves on like any
    // other field. The product cells below work the same way.
    if (e == ced_Rconame && ced_Rconame->text().isEmpty()) {
        openCustomerSearch(QString());
        return true;
    }
    for (int n = 0; n < 4; ++n) {
        const Line& l = lines[size_t(n)];
        if (e == l.product && l.product->text().isEmpty()) {
            openProductSearch(n + 1);
            return true;
        }
        // These checks stand before commit(), so they see the text as typed. On a taxable line the
        // tax cell is the last amount and is checked together with the supply; on an exempt line
        // the supply cell takes that place.
        if (l.tax && e == l.tax && (l.won->text().isEmpty() || l.tax->text().isEmpty())) {
            ui::information(QStringLiteral("공급가액이나 세액이 입력되지 않았습니다."));
            return true;
        }
        if (!l.tax && e == l.won && l.won->text().isEmpty()) {
            ui::information(QStringLiteral("공급가액이 입력되지 않았습니다."));
            return true;
        }
    }
    // A refused value keeps the cursor in its box. Enter is consumed in this case too, since
    // otherwise it would reach the dialog and could press its default button.
    if (!commit()) return true;
    focusNextChild();
    return true;
}

// ---- issuing

ElectronicInvoice TElectronicInvoice_f::invoice() const {
    // Copies the controls as they stand and checks nothing; send() does the checks on the copy.
    // Controls that a variant does not have are replaced by neutral values.
    ElectronicInvoice inv;
    inv.exempt = v_.exempt;
    inv.zeroRated = rdo_kind_b && rdo_kind_b->isChecked();
    // A form without the two kind buttons has nothing to choose and counts as chosen.
    inv.kindChosen = !rdo_kind_a || rdo_kind_a->isChecked() || rdo_kind_b->isChecked();
    inv.trade = cmb_gubun->currentIndex() == 0   ? Trade::Sale
                : cmb_gubun->currentIndex() == 1 ? Trade::Purchase
                                                 : Trade::None;
    inv.recipientKind = recipientKind();
    inv.receipt = rdo_y->isChecked()   ? Receipt::Received
                  : rdo_c->isChecked() ? Receipt::Claimed
                                       : Receipt::None;
    inv.bun1 = edt_bun1->text();
    inv.bun2 = edt_bun2->text();
    // An empty date becomes a null QDate, which isValid() reports as invalid.
    inv.date = dte_date->date().value_or(QDate());
    inv.own = {lab_Sconumber->text(), edt_Ssconumber->text(), edt_Sconame->text(), edt_Sceo->text(),
               edt_Saddress->text(),  edt_Scondition->text(), edt_Sitem->text()};
    inv.ownContact = {edt_Spename->text(), edt_Semail->text(), edt_Stel->text()};
    inv.counter = {edt_Rconumber->text(), edt_Rsconumber->text(), ced_Rconame->text(),
                   edt_Rceo->text(),      edt_Raddress->text(),   edt_Rcondition->text(),
                   edt_Ritem->text()};
    inv.contacts[0] = {edt_Rpename1->text(), edt_Remail1->text(), edt_Rtel1->text()};
    inv.contacts[1] = {edt_Rpename2->text(), edt_Remail2->text(), edt_Rtel2->text()};
    if (cb_RTperson1) inv.contactTicked = {cb_RTperson1->isChecked(), cb_RTperson2->isChecked()};
    inv.memo = memo_bigo->text();
    inv.supply = ced_handgum->amount();
    inv.vat = ced_handvat ? ced_handvat->amount() : 0;
    inv.cash = edt_Money->amount();
    inv.cheque = edt_Moneycheck->amount();
    inv.note = edt_Bill->amount();
    inv.credit = edt_Uncollect->amount();
    for (int i = 0; i < 4; ++i) {
        const Line& l = lines[size_t(i)];
        // The values must follow the member order of the line structure, as they are assigned by
        // position; an exempt line gives 0.0 for its tax.
        inv.lines[size_t(i)] = {
            l.month->text(),           l.day->text(),   l.product->text(),
            l.gukuk->text(),           l.bigo->text(),  l.su->value().toDouble(),
            l.dan->value().toDouble(), l.won->amount(), l.tax ? l.tax->amount() : 0.0};
    }
    return inv;
}

// Returns true only when the invoice has been issued and the form made ready for the next one. The
// cheap checks on the form come first, then the service module, and the service itself is called
// last.
bool TElectronicInvoice_f::send() {
    // Typed text not yet taken by a number box is taken (or refused) first.
    if (auto* b = qobject_cast<ui::NumberBox*>(focusWidget()))
        if (!b->commitText()) return false;
    // Built after the commit above, so a number still being typed is already in it.
    const ElectronicInvoice inv = invoice();
    // An invoice to nobody is never sent (a second click after an issue finds the form empty).
    if (inv.counter.name.trimmed().isEmpty()) {
        ui::information(QStringLiteral("공급받는자가 입력되지 않았습니다. 거래처를 선택하시오."));
        ced_Rconame->setFocus();
        return false;
    }
    const LineDateProblem problem = lineDateProblem(inv);
    // The line index counts from 0, and a negative one means that all line dates are in order.
    if (problem.line >= 0) {
        ui::information(problem.message);
        // The cursor goes to the month only if the month is at fault and can be edited, otherwise
        // to the day.
        const Line& l = lines[size_t(problem.line)];
        (problem.month && l.month->isEnabled() ? l.month : l.day)->setFocus();
        return false;
    }
    if (!moduleReady(v_.service == Service::SmileEdi ? QStringLiteral("SmileEDI")
                                                     : QStringLiteral("Hiworks")))
        return false;
    ElectronicIssue issue(*dbmdl_f);
    IssueOutcome out;
    if (v_.service == Service::SmileEdi) {
        const TProgramState& st = programState();
        out = issue.smileEdi(einvoice::smileEdi(), inv, cover,
                             {st.e_channel, st.e_compnum, st.e_userid, st.e_passwd});
    } else {
        if (!UserInfo_Check(dbmdl_f,
                            [this] { lookup::run(QStringLiteral("Thiworks_setting_f"), this); }))
            return false;
        // Read after UserInfo_Check, whose callback can open the settings window, so values
        // entered there are the ones used.
        auto setting = [](const char* c) {
            return text::toAnsi(settingOrEmpty(QString::fromLatin1(c)).trimmed());
        };
        out = issue.hiworks(einvoice::hiworksBill(), inv, cover,
                            {setting("hiworks_domain"), setting("hiworks_id"),
                             setting("hiworks_no"), programState().Hiworks_Partner_no});
    }
    // Any other outcome leaves the form filled, so the clerk can correct it and send again.
    if (out.result != IssueOutcome::Result::Issued) return false;
    // Ready for the next invoice: the next number, no counterparty, no lines.
    ReadIssueNumber();
    // The form is emptied whether or not a next number was found, because the invoice is already
    // issued and must not go out twice. The snapshot again comes last, so the emptied form closes
    // without a question.
    ClearRecipientAndItems();
    setMonths();
    takeSnapshot();
    if (v_.service == Service::Hiworks) lookup::run(QStringLiteral("Thiwork_ok_f"), this);
    return true;
}

void TElectronicInvoice_f::ac_sendExecute() {
    ui::runCompletion(this, sending_, [this] { return send(); });
}

void TElectronicInvoice_f::ac_urlOpenExecute() {
    const TProgramState& st = programState();
    // SmileEDI opens its page straight from the stored login; Hiworks has its user settings
    // checked first.
    if (v_.service == Service::SmileEdi) {
        einvoice::smileEdi().SmEdiSiteOpen(st.e_channel, st.e_compnum, st.e_userid, st.e_passwd,
                                           QByteArrayLiteral("DTI_S_SEARCH"));
        return;
    }
    if (!UserInfo_Check(dbmdl_f,
                        [this] { lookup::run(QStringLiteral("Thiworks_setting_f"), this); }))
        return;
    auto setting = [](const char* c) {
        return text::toAnsi(settingOrEmpty(QString::fromLatin1(c)).trimmed());
    };
    // The order here is number, user and domain, the reverse of the list that send() passes for
    // issuing.
    einvoice::hiworksBill().HiworksBillAPI_WebSearch(setting("hiworks_no"), setting("hiworks_id"),
                                                     setting("hiworks_domain"));
}

void TElectronicInvoice_f::ac_helpExecute() {
    os::openUrl(QStringLiteral("https://www.quorvan.co.kr/sub/subFrame.php?menu_id=") +
                QString::fromLatin1(v_.helpMenuId));
}

void TElectronicInvoice_f::ac_extExecute() {
    reject();
}

// This list defines what counts as typed. Months, issue number and date are left out, since the
// form fills them itself. Taking and comparing the snapshot both use it, so a new input cell must
// be added here or its content could be discarded without a question.
QList<QWidget*> TElectronicInvoice_f::enteredControls() const {
    QList<QWidget*> out{edt_Rconumber,  edt_Rsconumber, ced_Rconame,  edt_Rceo,  edt_Raddress,
                        edt_Rcondition, edt_Ritem,      edt_Rpename1, edt_Rtel1, edt_Remail1,
                        edt_Rpename2,   edt_Rtel2,      edt_Remail2,  memo_bigo, edt_Money,
                        edt_Moneycheck, edt_Bill,       edt_Uncollect};
    for (const Line& l : lines) {
        out << l.day << l.product << l.gukuk << l.su << l.dan << l.won << l.bigo;
        if (l.tax) out << l.tax;
    }
    return out;
}

void TElectronicInvoice_f::takeSnapshot() {
    // Once the state is taken as the starting point, the flag that makes reject() ask even without
    // a changed control is no longer needed.
    handedOver_ = false;
    snapshot_.take(enteredControls());
}

void TElectronicInvoice_f::reject() {
    // Esc, the title bar's X and 닫기 never drop an invoice being written unasked.
    if (!ui::mayDiscard(handedOver_ || snapshot_.differs(enteredControls()))) return;
    // Reached only when the form really closes; the tag left by its last search must not go on
    // naming this window.
    programState().frm.clear();
    QDialog::reject();
}

}  // namespace einvoice

// The global, constructor and destructor of one of the four forms: a class per service and kind,
// so that the menus and the window list keep their class names; the global holds the form while
// it exists.
#define ELECTRONIC_FORM(T, global, variant)                                     \
    T* global = nullptr;                                                        \
    T::T(QWidget* parent) : TElectronicInvoice_f(einvoice::variant(), parent) { \
        global = this;                                                          \
    }                                                                           \
    T::~T() {                                                                   \
        if (global == this) global = nullptr;                                   \
    }

// The arguments are the class, its global pointer and the variant function. If two windows of one
// class exist, the pointer belongs to the one opened last, and destroying the older leaves it
// alone.
ELECTRONIC_FORM(TSmileedi_f, Smileedi_f, smileTaxVariant)
ELECTRONIC_FORM(TSmileediE_f, SmileediE_f, smileExemptVariant)
ELECTRONIC_FORM(THiworks_f, Hiworks_f, hiworksTaxVariant)
ELECTRONIC_FORM(THiworksE_f, HiworksE_f, hiworksExemptVariant)
