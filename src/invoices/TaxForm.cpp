/*
 * Runs the entry dialog shared by the tax and exempt invoice forms, on top of a model that holds
 * the invoice. Most handlers copy the boxes into the model with pull, let the model work, and copy
 * it back with push, so a change made to the model before pull is lost wherever pull reads a box.
 * Completion turns the model into a draft, saves it through the store and, for a sale, prints it.
 * A save whose outcome is unknown stays in saveDoubt_ and is looked up before the next save or
 * before the dialog closes.
 */
#include "invoices/TaxForm.h"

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
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/data/CommitOutcome.h"
#include "common/data/EntryInDoubt.h"
#include "common/data/SettingValue.h"
#include "common/data/SettingsRow.h"
#include "common/data/dbmdl.h"
#include "common/lookup/LookupRun.h"
#include "common/program/ProgramState.h"
#include "common/window/ListRead.h"
#include "invoices/InvoiceFormParts.h"
#include "invoices/InvoiceNumbering.h"
#include "invoices/InvoicePrinter.h"
#include "platform/db/DbError.h"
#include "platform/os/OpenUrl.h"
#include "platform/text/Particle.h"
#include "platform/ui/CloseGuard.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/Widgets.h"

namespace invoices {

// The product search's target of one line (1..4) or of the bulk item (0).
class TaxLineProduct : public ProductTarget {
  public:
    TaxLineProduct(TTaxBase_f* form, int line, const QString& tag)
        : form_(form), line_(line), reg_(tag, this) {}
    // The bulk item reports no trade side. A line asks the form at the time of the call, so a 구분
    // changed since the form opened counts.
    std::optional<price::Side> priceSide() const override {
        return line_ == 0 ? std::nullopt : form_->productSide();
    }
    int priceCustomer() const override { return form_->cu_no(); }
    void applyProduct(const ProductPick& pick) override { form_->applyProductTo(line_, pick); }

  private:
    TTaxBase_f* form_;
    int line_;
    // Declared last, so it is constructed after form_ and line_ are set and destroyed before them.
    lookup::TargetRegistration<ProductTarget> reg_;
};

namespace {

const QString kDigitsOnly = QStringLiteral("숫자로만 입력하시오.");

}  // namespace

// The model gets its numbers, stored invoices and deals through the callbacks set here, so they
// must be in place before openFromRequest opens it.
TTaxBase_f::TTaxBase_f(InvoiceKind kind, QWidget* parent) : QDialog(parent), model_(kind) {
    setObjectName(kind == InvoiceKind::Tax ? QStringLiteral("Tax_f") : QStringLiteral("TaxE_f"));
    setWindowTitle(model_.isTax() ? QStringLiteral("세금계산서발행")
                                  : QStringLiteral("계산서발행"));
    model_.proposer = [](const QString& volume) -> std::optional<QString> {
        // The number is only proposed: one that cannot be read now is drawn when the invoice is
        // saved, and the form opens all the same.
        std::optional<QString> next = QString();
        // next starts out engaged with an empty string, so a read that fails before the assignment
        // yields an empty number and not nullopt.
        listread::guarded(QStringLiteral("다음 일련번호"),
                          [&] { next = InvoiceNumbering(*dbmdl_f).proposeNext(volume); });
        return next;
    };
    model_.loader = [](InvoiceKind k, int key) { return InvoiceStore(*dbmdl_f).load(k, key); };
    model_.dealReader = [](int header) {
        // A deal that cannot be read now is taken as the opener shows it.
        deal::FreeOfDeal f;
        listread::guarded(QStringLiteral("거래 내역"), [&] {
            f = deal::freeOfDeal(*dbmdl_f, header, QStringLiteral("IOZNE"), true);
        });
        return f;
    };
    // Comes before everything below, which works on the widgets or announces the form to the
    // searches.
    build();
    customerlookup::registerTarget(tag(0), this);
    invoicelinelookup::registerTarget(
        model_.isTax() ? QStringLiteral("Tax") : QStringLiteral("TaxE"), this);
    for (int n = 0; n <= 5; ++n)
        if (n > 0)
            productTargets_.push_back(
                std::make_unique<TaxLineProduct>(this, n == 5 ? 0 : n, tag(n)));
    // The settings go into the boxes first, because openFromRequest pulls the boxes into the model
    // before it opens the invoice. The other way round they would overwrite what a loaded invoice
    // shows.
    readSettings();
    openFromRequest();
}

// The tags must be the same as in the constructor. The product targets hold their own
// registrations, which end with productTargets_.
TTaxBase_f::~TTaxBase_f() {
    customerlookup::unregisterTarget(tag(0), this);
    invoicelinelookup::unregisterTarget(
        model_.isTax() ? QStringLiteral("Tax") : QStringLiteral("TaxE"), this);
}

QString TTaxBase_f::tag(int n) const {
    return (model_.isTax() ? QStringLiteral("Tax_") : QStringLiteral("TaxE_")) + QString::number(n);
}

// ---- opening

void TTaxBase_f::readSettings() {
    applyLineDecimals(lines);
    // A stored text that is neither of the two words leaves the box as it was built. Index 0 and 1
    // are the choices pull reads back as "y" and "c".
    const QString yc = settingOrEmpty(QStringLiteral("se_youngsu"));
    if (yc == QStringLiteral("영수")) cmb_yc->setCurrentIndex(0);
    if (yc == QStringLiteral("청구")) cmb_yc->setCurrentIndex(1);
    auto check = [](QCheckBox* c, const QString& v) {
        if (v == QStringLiteral("인쇄함")) c->setChecked(true);
        if (v == QStringLiteral("인쇄안함")) c->setChecked(false);
    };
    check(cbx_bun, settingOrEmpty(QStringLiteral("se_bun")));
    check(cbx_date, settingOrEmpty(QStringLiteral("se_date")));
    check(cbx_memo, settingOrEmpty(QStringLiteral("se_memo_prn")));
    if (cmb_tax_inout) {
        const QString calc = settingOrEmpty(QStringLiteral("se_calc"));
        if (calc == QStringLiteral("세액포함")) cmb_tax_inout->setCurrentIndex(0);
        if (calc == QStringLiteral("세액별도")) cmb_tax_inout->setCurrentIndex(1);
    }
    const char* profile[] = {"my_saup", "my_name",  "my_daepyo", "my_add1",
                             "my_add2", "my_uptae", "my_jongmok"};
    // The labels take the profile columns by position, so the order of the array is the order of
    // lab.
    for (int i = 0; i < 7; ++i) lab[i]->setText(settingOrEmpty(QString::fromLatin1(profile[i])));
}

void TTaxBase_f::openFromRequest() {
    const invoice::InvoiceOpenRequest r = invoice::takeRequest();
    TProgramState& st = programState();
    invoice::InvoiceOpenRequest req = r;
    // What the request leaves empty is taken from the program state, so an opener may use either
    // way to say where it comes from.
    if (req.frm.isEmpty()) req.frm = st.frm;
    if (req.click.isEmpty()) req.click = st.click;
    // Brings the defaults that readSettings put into the boxes into the model, which would
    // otherwise open without them and clear them again at push.
    pull();
    const QString notice = model_.open(req, workingDate().toString(QStringLiteral("yyyy-MM-dd")),
                                       settingOrEmpty(QStringLiteral("se_bring")));
    if (!model_.editing && model_.gubunChosen && req.frm != QLatin1String("main"))
        st.click = QStringLiteral("button");
    push();
    // A deal of 영세 goods alone opens the 영세율 form.
    if (rdo_kind_b && model_.zeroRated) {
        rdo_kind_b->setChecked(true);
        if (cmb_tax_inout) cmb_tax_inout->setVisible(false);
    }
    placePanels();
    if (!model_.numberNotice.isEmpty()) ui::information(model_.numberNotice);
    if (!notice.isEmpty()) ui::information(notice);
    ced_cu->setFocus();
    // Taken after push, so that what the opening filled in does not count as typing.
    takeSnapshot();
    // Set after takeSnapshot, which resets it. Lines handed over by the opener are part of the
    // snapshot and would not show as a difference, yet closing a new invoice that has them must
    // still ask.
    handedOver_ = !model_.editing &&
                  std::any_of(model_.lines.begin(), model_.lines.end(),
                              [](const ModelLine& l) { return !l.product.trimmed().isEmpty(); });
}

// What the user types: the counterpart, the lines, the amounts, the memo and the choices; the
// boxes the form works out and the preference check boxes (stored at once) are left out.
QList<QWidget*> TTaxBase_f::enteredControls() const {
    QList<QWidget*> out;
    // isDigitBox also matches the ten registration number boxes. Those are typed, so they are let
    // back in, while the digit cells and the blank count stay out.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!isDigitBox(e) || std::find(edt_saup.begin(), edt_saup.end(), e) != edt_saup.end())
            out << e;
    for (QComboBox* c : findChildren<QComboBox*>()) out << c;
    out << memo_bigo;
    return out;
}

// Makes what the form shows now the state that counts as saved. reject compares against it.
void TTaxBase_f::takeSnapshot() {
    handedOver_ = false;
    snapshot_.take(enteredControls());
}

void TTaxBase_f::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    placePanels();
}

// ---- model and widgets

void TTaxBase_f::pull() {
    // The invoice number, the cover, handsum, handgum and handvat are not read back. For these the
    // model is the master and a box at most shows them.
    InvoiceModel& m = model_;
    m.date = dte_date->text();
    m.yc = cmb_yc->currentIndex() == 0   ? QStringLiteral("y")
           : cmb_yc->currentIndex() == 1 ? QStringLiteral("c")
                                         : QString();
    // With nothing chosen (index -1) purchase is false as well, so it means something only
    // together with gubunChosen.
    m.purchase = cmb_gubun->currentIndex() == 1;
    m.gubunChosen = cmb_gubun->currentIndex() >= 0;
    for (int i = 0; i < 10; ++i) m.saupBoxes[i] = edt_saup[size_t(i)]->text().trimmed();
    // Digits typed into the boxes replace a whole number held beside them.
    if (!InvoiceModel::saupText(m.saupBoxes).isEmpty()) m.saupWhole.clear();
    m.customerText = ced_cu->text();
    m.name = edt_name->text();
    m.captain = edt_captain->text();
    m.add1 = edt_add1->text();
    m.add2 = edt_add2->text();
    m.uptae = edt_uptae->text();
    m.jongmok = edt_jongmok->text();
    m.memo = memo_bigo->toPlainText();
    for (int i = 0; i < 4; ++i) {
        ModelLine& d = m.lines[size_t(i)];
        const Line& l = lines[size_t(i)];
        d.wol = l.month->text();
        d.il = l.day->text();
        d.product = l.product->text();
        d.gukuk = l.gukuk->text();
        d.bigo = l.bigo->text();
        d.su = l.su->value();
        d.dan = l.dan->value();
        d.supply = l.won->value();
        // The exempt form has no VAT box, and its lines carry a VAT of zero.
        d.vat = l.tax ? l.tax->value() : money::Won();
    }
    m.money = ced_money->value();
    m.moneyCheck = ced_moneycheck->value();
    m.bill = ced_bill->value();
    m.uncollect = ced_uncollect->value();
    m.bulkItem = edt_jaepum->text();
    m.bulkAmount = ced_hap->value();
    // The index is cast straight to the enum and push casts it back, so the items of the box must
    // keep the order of VatHandling.
    if (cmb_tax_inout) m.vatHandling = VatHandling(cmb_tax_inout->currentIndex());
    // The boxes as they stand: a figure corrected by hand stays until the next recompute.
    for (int k = 0; k < 10; ++k) m.cells.supply[k] = Edt_gong[size_t(k)]->text();
    if (m.isTax())
        for (int k = 0; k < 9; ++k) m.cells.vat[k] = Edt_tax[size_t(k)]->text();
    m.cells.blankCount = Edt_empty->text();
}

void TTaxBase_f::push() {
    const InvoiceModel& m = model_;
    {
        // Without the block, setting the date could run dateChanged in the middle of push, and its
        // pull would read boxes that are not filled yet back into the model.
        const QSignalBlocker block(dte_date);
        const QDate d = QDate::fromString(m.date, QStringLiteral("yyyy-MM-dd"));
        dte_date->setDate(d.isValid() ? std::optional<QDate>(d) : std::nullopt);
    }
    edt_year->setText(m.year());
    edt_month->setText(m.month());
    edt_day->setText(m.day());
    edt_bun1->setText(m.bun1);
    edt_bun2->setText(m.bun2);
    cmb_gubun->setCurrentIndex(m.gubunChosen ? (m.purchase ? 1 : 0) : -1);
    cmb_gubun->setEnabled(m.gubunEnabled);
    cmb_yc->setCurrentIndex(m.yc == u"y" ? 0 : m.yc == u"c" ? 1 : -1);
    if (rdo_kind_a) {
        rdo_kind_a->setEnabled(m.kindEnabled);
        rdo_kind_b->setEnabled(m.kindEnabled);
        btn_kind_choice->setEnabled(m.kindEnabled);
    }
    // value() gives an empty string past the end of the list, so a shorter list clears the
    // remaining boxes. The digit cells below rely on the same.
    for (int i = 0; i < 10; ++i) edt_saup[size_t(i)]->setText(m.saupBoxes.value(i));
    lab_saupwhole->setText(m.saupWhole);
    ced_cu->setText(m.customerText);
    edt_name->setText(m.name);
    edt_captain->setText(m.captain);
    edt_add1->setText(m.add1);
    edt_add2->setText(m.add2);
    edt_uptae->setText(m.uptae);
    edt_jongmok->setText(m.jongmok);
    // setPlainText resets the caret and the undo history, so it is called only when the text
    // really differs.
    if (memo_bigo->toPlainText() != m.memo) memo_bigo->setPlainText(m.memo);
    for (int i = 0; i < 4; ++i) {
        const ModelLine& d = m.lines[size_t(i)];
        Line& l = lines[size_t(i)];
        l.month->setText(d.wol);
        l.day->setText(d.il);
        l.product->setText(d.product);
        l.gukuk->setText(d.gukuk);
        l.bigo->setText(d.bigo);
        l.su->setValue(d.su);
        l.dan->setValue(d.dan);
        l.won->setValue(d.supply);
        // Only the tax form has this box. It takes no input while the invoice is zero rated.
        if (l.tax) {
            l.tax->setValue(d.vat);
            l.tax->setEnabled(!m.zeroRated);
        }
    }
    // A name, an address or a 규격 longer than its box shows its start, where it is read from
    // (setText leaves the caret, and so the view, at the end). A box the clerk is in keeps his
    // caret.
    std::vector<QLineEdit*> texts{ced_cu,   edt_name,  edt_captain, edt_add1,
                                  edt_add2, edt_uptae, edt_jongmok, edt_jaepum};
    for (const Line& l : lines) texts.insert(texts.end(), {l.product, l.gukuk, l.bigo});
    for (QLineEdit* e : texts)
        if (e && !e->hasFocus()) e->setCursorPosition(0);
    ced_handsum->setValue(m.handsum);
    if (ced_handgum) ced_handgum->setValue(m.handgum);
    if (ced_handvat) ced_handvat->setValue(m.handvat);
    ced_money->setValue(m.money);
    ced_moneycheck->setValue(m.moneyCheck);
    ced_bill->setValue(m.bill);
    ced_uncollect->setValue(m.uncollect);
    edt_jaepum->setText(m.bulkItem);
    ced_hap->setValue(m.bulkAmount);
    if (cmb_tax_inout) cmb_tax_inout->setCurrentIndex(int(m.vatHandling));
    for (int k = 0; k < 10; ++k) Edt_gong[size_t(k)]->setText(m.cells.supply.value(k));
    if (m.isTax())
        for (int k = 0; k < 9; ++k) Edt_tax[size_t(k)]->setText(m.cells.vat.value(k));
    Edt_empty->setText(m.cells.blankCount);
}

void TTaxBase_f::showNotice(const QString& text) {
    if (!text.isEmpty()) ui::information(text);
}

void TTaxBase_f::placePanels() {
    // The cast is unchecked: pnl_in's parent must be laid out by a QHBoxLayout, and pnl_out must
    // belong to the same row. As long as no 구분 is chosen the panels stay where they are.
    auto* row = static_cast<QHBoxLayout*>(pnl_in->parentWidget()->layout());
    if (cmb_gubun->currentIndex() < 0) return;
    // 매입: the counterpart stands as the supplier, on the left.
    const bool purchase = cmb_gubun->currentIndex() == 1;
    // Both panels leave the row before either returns, so that positions 0 and 1 are counted
    // without them. removeWidget only takes them out of the layout and does not delete them.
    row->removeWidget(pnl_in);
    row->removeWidget(pnl_out);
    row->insertWidget(0, purchase ? pnl_out : pnl_in, 1);
    row->insertWidget(1, purchase ? pnl_in : pnl_out, 1);
    row->activate();
}

// ---- recomputes

void TTaxBase_f::CalcForTax(int line) {
    pull();
    // The form counts lines from 1, the model from 0.
    model_.calcLine(line - 1);
    push();
}

// The warning comes after push, so the boxes already hold the new figures when the message
// appears.
void TTaxBase_f::ApplyAmount() {
    pull();
    model_.applyAmount();
    push();
    showNotice(model_.cellsWarning);
}

void TTaxBase_f::WriteLabel() {
    pull();
    model_.writeLabel();
    push();
    showNotice(model_.cellsWarning);
}

// The line is worked out before applyAmount so that the totals include its new amount. When the
// exempt form skips the rest there is no push, and the boxes stay as they were typed.
void TTaxBase_f::leaveQuantity(int line) {
    pull();
    const bool changed = model_.calcLine(line - 1);
    // The exempt form re-totals only when the line was worked out.
    if (model_.isTax() || changed) {
        model_.applyAmount();
        push();
        showNotice(model_.cellsWarning);
    }
}

void TTaxBase_f::leaveAmount() {
    ApplyAmount();
}

// A notice is told once and not again until it changes: leaving all four payment boxes with the
// same mismatch gives one message. When the amounts fit, the empty notice is remembered, so a
// later mismatch is told anew.
void TTaxBase_f::leavePayment() {
    ApplyAmount();
    const QString notice = model_.paymentsNotice();
    if (notice != paymentsTold_) showNotice(notice);
    paymentsTold_ = notice;
}

void TTaxBase_f::dateChanged() {
    // Read before pull, which already overwrites model_.date with the new date. followLineDates
    // needs the old one.
    const QString before = model_.date;
    pull();
    model_.setDate(dte_date->text());
    model_.followLineDates(before);
    push();
    showNotice(model_.numberNotice);
}

void TTaxBase_f::btn_allClick() {
    pull();
    model_.unifyLineDates();
    push();
}

void TTaxBase_f::btn_okClick() {
    pull();
    model_.applyBulk();
    push();
    showNotice(model_.cellsWarning);
    btn_ext->setFocus();
}

void TTaxBase_f::lockKind(bool zeroRatedClicked) {
    Q_UNUSED(zeroRatedClicked);
    // Until 선택 the form takes no other input: the kind clears the invoice when applied.
    for (QWidget* w : findChildren<QWidget*>()) {
        // Number boxes are line edits too and are locked with the rest. Push buttons are left
        // alone, so 선택 can still be clicked, and the edit inside a date box is passed over.
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QRadioButton*>(w))
            if (!w->parentWidget() || !qobject_cast<ui::DateBox*>(w->parentWidget()))
                w->setEnabled(false);
    }
    cmb_tax_inout->setVisible(rdo_kind_a->isChecked());
    btn_kind_choice->setFocus();
}

void TTaxBase_f::btn_kind_choiceClick() {
    // Opens every box whatever its state was before the lock. What must stay closed is closed
    // again afterwards: the number boxes just below, and 구분, the kind buttons and the VAT boxes by
    // push, as the model says.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
            qobject_cast<QRadioButton*>(w))
            w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{edt_bun1, edt_bun2}) w->setEnabled(false);
    ced_handsum->setReadOnly(true);
    pull();
    model_.chooseKind(rdo_kind_b->isChecked());
    push();
    cmb_gubun->setEnabled(model_.gubunEnabled);
    showNotice(model_.numberNotice);
}

// ---- lookups

void TTaxBase_f::openCustomerSearch(const QString& text) {
    // The tag is the one the constructor registered this form under as the customer target, and it
    // is set before the search opens.
    programState().frm = tag(0);
    lookup::run(QStringLiteral("TCustomerFind_f"), this, text);
}

void TTaxBase_f::openProductSearch(int line) {
    // line is a tag number here, so the bulk item is 5 and not the 0 that applyProductTo receives
    // for it.
    programState().frm = tag(line);
    lookup::run(QStringLiteral("TProductFind_f"), this);
}

void TTaxBase_f::applyCustomer(const CustomerPick& pick) {
    pull();
    // Remembered before the model takes the customer, so that the later step goes by what the form
    // was doing until now.
    const bool wasEditing = model_.editing;
    model_.applyCustomer(pick.cu_no, pick.cu_name, pick.saupBoxes, pick.cu_name, pick.cu_daepyo,
                         pick.cu_cadd1, pick.cu_cadd2, pick.cu_uptae, pick.cu_jongmok);
    // The customer's number as stored decides between the boxes and the whole text.
    if (!pick.cu_saupcode.trimmed().isEmpty()) model_.setSaup(pick.cu_saupcode);
    push();
    if (model_.isTax()) {
        programState().click = QStringLiteral("button");
        // Must follow push, which sets this box from the model and would close it again.
        if (wasEditing) cmb_gubun->setEnabled(true);
        edt_jaepum->setFocus();
    } else {
        lines[0].product->setFocus();
    }
}

std::optional<price::Side> TTaxBase_f::productSide() const {
    return tradeSide(cmb_gubun);
}

bool TTaxBase_f::pickPurchase() const {
    return cmb_gubun->currentIndex() == 1;
}

PickVatClass TTaxBase_f::pickVatClass() const {
    if (!model_.isTax()) return PickVatClass::Exempt;
    return rdo_kind_b && rdo_kind_b->isChecked() ? PickVatClass::ZeroRated : PickVatClass::Taxable;
}

// The tax form shows the counterpart in its name box, the exempt form in its customer box.
QString TTaxBase_f::pickCustomerName() const {
    return model_.isTax() ? edt_name->text() : ced_cu->text();
}

QString TTaxBase_f::pickInvoiceDate() const {
    return dte_date->text();
}

// A new invoice has no key yet and gives the default owner. For an edit, keepsItsDiscounts uses
// this to read what the stored invoice deducted.
deal::CoverOwner TTaxBase_f::pickOwnInvoice() const {
    if (!model_.editing) return {};
    return model_.isTax() ? deal::CoverOwner::tax(model_.editNo)
                          : deal::CoverOwner::exempt(model_.editNo);
}

// line is 0 for the bulk item, which takes only the product's name, or 1 to 4 for an item line,
// which takes the size and price too.
void TTaxBase_f::applyProductTo(int line, const ProductPick& pick) {
    pull();
    if (line == 0) {
        model_.bulkItem = pick.pr_pummyung;
        push();
        ced_hap->setFocus();
        return;
    }
    ModelLine& l = model_.lines[size_t(line - 1)];
    // A month or day already typed is kept, and only an empty one gets that of the invoice date.
    if (l.wol.isEmpty()) l.wol = model_.month();
    if (l.il.isEmpty()) l.il = model_.day();
    l.product = pick.pr_pummyung;
    l.gukuk = pick.pr_gukuk;
    // 1000 thousandths is a quantity of 1, so the line can be worked out at once. The focus ends
    // in the quantity box, where the clerk can change it.
    l.su = money::Decimal3::fromThousandths(1000);
    l.dan = pick.price;
    model_.calcLine(line - 1);
    model_.applyAmount();
    push();
    showNotice(model_.cellsWarning);
    lines[size_t(line - 1)].su->setFocus();
}

void TTaxBase_f::applyInvoiceLines(const InvoiceLinePick& pick) {
    pull();
    // Clears all lines first: a pick of two lines would otherwise leave old entries in the third
    // and fourth.
    model_.clearLines();
    if (model_.isTax()) {
        // The totals are the pick's own and not sums of the lines below, so they do not depend on
        // how many of the picked lines fit on the form.
        model_.handgum = pick.supply;
        model_.handvat = pick.vat;
        model_.handsum = pick.total;
    } else {
        model_.handsum = pick.supply;
    }
    for (int i = 0; i < pick.lines.size() && i < InvoiceModel::kLines; ++i) {
        const TakenLine& t = pick.lines[i];
        // The values go in by position and must keep the order of ModelLine's fields.
        model_.lines[size_t(i)] =
            ModelLine{t.wol, t.il, t.product, t.gukuk, QString(), t.su, t.dan, t.supply, t.vat};
    }
    // No box shows the cover, so pull and push pass it by and it stays in the model while the
    // clerk types over the lines.
    model_.cover = pick.cover;
    model_.writeLabel();
    push();
    showNotice(model_.cellsWarning);
}

void TTaxBase_f::btn_mcfindClick() {
    // Must be the name the constructor registered for the invoice line target, not one of the
    // numbered tags.
    programState().frm = model_.isTax() ? QStringLiteral("Tax") : QStringLiteral("TaxE");
    if (!lookup::run(QStringLiteral("Tmcfind_f"), this))
        ui::information(QStringLiteral("[거래 불러오기] 창은 아직 사용할 수 없습니다."));
}

// ---- preferences

void TTaxBase_f::writePreference(const QString& column, const QString& value) {
    try {
        settingsrow::update(dbmdl_f, {{column, value}});
    } catch (const std::exception&) {
        // A preference that could not be stored keeps its new state on the form; the stored
        // value stays the default of the next opening.
        try {
            // A second failure is dropped as well, so a preference that cannot be stored never
            // interrupts the entry of the invoice.
            settingsrow::reopen(dbmdl_f);
        } catch (const std::exception&) {
        }
    }
}

// ---- keys

bool TTaxBase_f::isDigitBox(QObject* o) const {
    if (o == Edt_empty) return true;
    for (QLineEdit* e : Edt_gong)
        if (o == e) return true;
    // These pointers can be null on a form without VAT cells, so each is tested before it is
    // compared.
    for (QLineEdit* e : Edt_tax)
        if (e && o == e) return true;
    for (QLineEdit* e : edt_saup)
        if (o == e) return true;
    return false;
}

// Gives the next box for a plain move by Enter, or nullptr when there is none. The item boxes, the
// VAT boxes, the payment boxes and, on the exempt form, the supply boxes are missing here because
// eventFilter deals with them before it asks.
QWidget* TTaxBase_f::nextAfterEnter(QObject* o) const {
    const QList<QWidget*> chain{edt_name,  edt_captain, edt_add1,        edt_add2,
                                edt_uptae, edt_jongmok, lines[0].product};
    for (int i = 0; i + 1 < chain.size(); ++i)
        if (o == chain[i]) return chain[i + 1];
    for (int i = 0; i < 9; ++i)
        if (o == edt_saup[size_t(i)]) return edt_saup[size_t(i + 1)];
    if (o == edt_saup[9]) return edt_name;
    for (int n = 0; n < 4; ++n) {
        const Line& l = lines[size_t(n)];
        if (o == l.month) return l.day;
        if (o == l.day) return l.product;
        if (o == l.gukuk) return l.su;
        if (o == l.su) return l.dan;
        if (o == l.dan) return l.won;
        if (o == l.won && l.tax) return l.tax;
    }
    if (o == edt_jaepum) return ced_hap;
    return nullptr;
}

bool TTaxBase_f::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (!e) return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A number box must accept its text before the focus moves on, since pull reads value() and
    // not the text. False means the text was refused and the focus stays. Other boxes have nothing
    // to commit.
    auto commit = [&] {
        if (auto* b = qobject_cast<ui::NumberBox*>(e)) return b->commitText();
        return true;
    };
    if (isDigitBox(watched)) {
        const QString t = key->text();
        // isDigit also accepts the digits of other scripts, such as a full-width "５". The limit of
        // 128 leaves only 0 to 9, and any other printable character gets the message below.
        const bool digit = t.size() == 1 && t.at(0).isDigit() && t.at(0).unicode() < 128;
        const bool backspace = key->key() == Qt::Key_Backspace;
        if (!enter && !digit && !backspace) {
            // Navigation and editing keys pass; a printable character is refused.
            if (t.isEmpty() || !t.at(0).isPrint()) return false;
            ui::information(kDigitsOnly);
            return true;
        }
        const bool saupBox = std::find(edt_saup.begin(), edt_saup.end(), e) != edt_saup.end();
        // Each box holds one digit: a new digit replaces the old one and moves on, so typing 1, 2,
        // 3 fills three boxes. Enter only trims and moves on, and Backspace is left to the box
        // itself.
        if (saupBox) {
            if (backspace) return false;
            if (digit)
                e->setText(t);
            else
                e->setText(e->text().trimmed());
            if (QWidget* next = nextAfterEnter(e)) next->setFocus();
            return true;
        }
        if (backspace) return false;
        // A digit replaces what the cell holds instead of being added to it. Enter changes nothing
        // and only takes part in the move below.
        if (digit && e != Edt_empty)
            e->setText(t);
        else if (digit)
            return false;  // the blank count takes more than one digit
        // The tax form moves one box to the right; the units boxes and the exempt form stay.
        if (model_.isTax() && e != Edt_empty && e != Edt_gong[0] && e != Edt_tax[0]) {
            // The next box to the right is the next lower index. Typing 1, 2, 3 from box 2 gives
            // 123 and ends in the units box, where a further digit replaces the 3. The comparison
            // is with e, not with the focus, so one key moves one box.
            for (int k = 1; k < 10; ++k)
                if (e == Edt_gong[size_t(k)]) Edt_gong[size_t(k - 1)]->setFocus();
            for (int k = 1; k < 9; ++k)
                if (e == Edt_tax[size_t(k)]) Edt_tax[size_t(k - 1)]->setFocus();
        }
        return true;
    }
    if (!enter) return false;
    if (e == ced_cu) {
        openCustomerSearch(ced_cu->text());
        return true;
    }
    if (e == ced_hap) {
        // The click leads to a pull, which reads the box's value, so the typed amount has to be
        // taken first.
        if (!commit()) return true;
        btn_ok->click();
        return true;
    }
    for (int n = 0; n < 4; ++n) {
        const Line& l = lines[size_t(n)];
        QWidget* nextLine = n < 3 ? static_cast<QWidget*>(lines[size_t(n + 1)].product) : btn_ext;
        if (e == l.product) {
            // An empty item box opens the product search for this line. A typed item is taken as
            // it stands and the focus goes on to the size.
            if (l.product->text().isEmpty())
                openProductSearch(n + 1);
            else
                l.gukuk->setFocus();
            return true;
        }
        const bool split =
            e == ced_money || e == ced_moneycheck || e == ced_bill || e == ced_uncollect;
        if (model_.isTax()) {
            // The payment boxes belong to no line. Waiting for n == 3 makes l the fourth line, so
            // Enter in any of them leads to the last VAT box.
            if (split && n == 3) {
                if (!commit()) return true;
                l.tax->setFocus();
                return true;
            }
            if (e == l.tax) {
                // An emptied box is told before it is taken (a box that is taken shows 0).
                if (l.won->text().isEmpty() || l.tax->text().isEmpty()) {
                    ui::information(QStringLiteral("공급가액이나 세액이 입력되지 않았습니다."));
                    return true;
                }
                if (!commit()) return true;
                nextLine->setFocus();
                return true;
            }
        } else if (e == l.won || (split && n == 3)) {
            // For a payment box l is the fourth line here, so it is that line's supply box that
            // must not be empty.
            if (l.won->text().isEmpty()) {
                ui::information(QStringLiteral("공급가액이 입력되지 않았습니다."));
                return true;
            }
            if (!commit()) return true;
            (split ? static_cast<QWidget*>(btn_ext) : nextLine)->setFocus();
            return true;
        }
    }
    if (QWidget* next = nextAfterEnter(e)) {
        if (!commit()) return true;
        if (e == edt_saup[9] || std::find(edt_saup.begin(), edt_saup.end(), e) != edt_saup.end())
            e->setText(e->text().trimmed());
        next->setFocus();
        return true;
    }
    return false;
}

// ---- completing

// An edit that carries lines again through 거래 불러오기 without a 할인 its invoice deducted
// leaves that 할인 to wait for the 과세 run: said before the save, which the clerk may stop.
bool TTaxBase_f::keepsItsDiscounts(const InvoiceDraft& draft) {
    // Nothing can be dropped from a new invoice, nor from an edit that did not take its lines
    // again.
    if (draft.editNo == 0 || !draft.shown) return true;
    QList<int> deducted;
    // If the read fails the list stays empty, nothing counts as dropped, and the save goes on
    // without the question.
    listread::guarded(QStringLiteral("차감한 할인"),
                      [&] { deducted = deal::deductedDiscounts(*dbmdl_f, pickOwnInvoice()); });
    int dropped = 0;
    // With 7 and 9 deducted by the stored invoice and only 9 in the draft, one is dropped and the
    // clerk is asked.
    for (int no : deducted)
        if (!draft.discounts.contains(no)) ++dropped;
    if (dropped == 0) return true;
    return ui::confirm(
        QStringLiteral("이 %1 차감한 할인 %2건이 빠집니다. 빠진 할인은 일괄발행(할인 포함)에서 "
                       "다시 차감됩니다. 저장하시겠습니까?")
            .arg(text::withParticle(InvoiceStore::documentWord(model_.kind),
                                    text::Particle::Subject))
            .arg(dropped));
}

// Returns true once the invoice is stored, even if printing fails afterwards, and false when the
// form stays open as it is. With close the dialog is accepted; without it the form goes on to the
// next invoice.
bool TTaxBase_f::complete(bool close) {
    pull();
    const QString why = model_.completionCheck();
    if (!why.isEmpty()) {
        ui::information(why);
        edt_name->setFocus();
        return false;
    }
    // A save in doubt is looked up before anything is written or printed: found stored as the
    // form shows it, what is stored is printed; found stored under later typing, the typing
    // stays, nothing is printed, and the next 완료 edits the stored invoice; still not known,
    // nothing is written or printed.
    SaveResult r;
    bool foundStored = false;
    if (saveDoubt_.pending()) {
        // Both values are read before the look-up, which overwrites the number in the model with
        // the stored one. The message about a taken number needs the one the clerk saw.
        const QString typedNumber = model_.bun1 + u'-' + model_.bun2;
        const SaveResult held = saveDoubt_.stored();
        const data::EntryLookUp l = lookUpDoubt();
        if (l.notKnown()) {
            ui::error(data::notKnownSentence(InvoiceStore::documentWord(model_.kind),
                                             saveDoubt_.untold()));
            return false;
        }
        if (l.storedChangedSince()) {
            ui::information(data::saveNotice(l));
            return false;
        }
        // If none of the three cases holds, foundStored stays false and the ordinary save below
        // runs.
        if (l.stored()) {
            foundStored = true;
            r = held;
            r.ok = true;
            r.notice = data::saveNotice(l);
            r.message = r.numberChanged
                            ? InvoiceNumbering::takenMessage(typedNumber, r.bun1 + u'-' + r.bun2)
                            : QString();
        }
    }
    // Made after the look-up, so for a save found stored it is built from the key, stamp and
    // number that lookUpDoubt put into the model.
    const InvoiceDraft draft = model_.draft();
    // An invoice found stored is not written again, so there is nothing left to ask about.
    if (!foundStored && !keepsItsDiscounts(draft)) return false;
    if (!foundStored) r = InvoiceStore(*dbmdl_f).save(draft, &saveDoubt_);
    if (!r.ok) {
        // Nothing was written and the form keeps everything; nothing is printed.
        if (saveDoubt_.pending()) atDoubt_.take(enteredControls());
        ui::error(r.message, r.details);
        return false;
    }
    if (!r.notice.isEmpty()) ui::information(r.notice);
    if (r.numberChanged) {
        model_.bun1 = r.bun1;
        model_.bun2 = r.bun2;
        edt_bun1->setText(r.bun1);
        edt_bun2->setText(r.bun2);
        ui::information(r.message);
    }
    // A purchase is stored but not printed. With no 구분 chosen neither branch runs, and the save
    // ends without a message or a print.
    if (model_.gubunChosen && model_.purchase) {
        if (!close)
            ui::information(QStringLiteral(
                "저장완료 하였습니다. 매입이나 반출거래는 세금계산서를 발행하지 않습니다."));
        else if (model_.isTax())
            ui::information(
                QStringLiteral("저장 완료 하였습니다. 매입이나 반품출고는 세금계산서 "
                               "발행이 되지 않고 발행내역 저장만 가능합니다."));
        else
            ui::information(
                QStringLiteral("저장완료 하였습니다. 매입이나 반품출고는 계산서 발행이 "
                               "되지 않고 발행내역 저장만 가능합니다."));
    } else if (model_.gubunChosen) {
        InvoicePrintRequest p;
        p.invoice = draft;
        // An edit keeps the number it was stored under (the store writes no number for it); a
        // new invoice prints the number it was given.
        if (draft.editNo == 0) {
            p.invoice.bun1 = r.bun1;
            p.invoice.bun2 = r.bun2;
        }
        // The digit cells go to the printer as the boxes showed them at the start of the
        // completion, corrections by hand included.
        p.cells = model_.cells;
        // Any setting other than "바로인쇄", a missing one included, shows the preview.
        p.preview = settingOrEmpty(QStringLiteral("se_taxpreview")) != QStringLiteral("바로인쇄");
        p.printDate = cbx_date->isChecked();
        p.printNumber = cbx_bun->isChecked();
        p.printMemo = cbx_memo->isChecked();
        programState().frm = (model_.isTax() ? QStringLiteral("Tax") : QStringLiteral("TaxE")) +
                             (p.preview ? QStringLiteral("_Preview") : QStringLiteral("_Print"));
        // The invoice is already stored at this point, so a printing error is only shown.
        // Returning false here would keep the form open as if the save had failed.
        try {
            invoicePrinter().print(p, this);
        } catch (const std::exception& e) {
            ui::error(
                db::userText(model_.isTax() ? QStringLiteral("세금계산서를 출력하지 못했습니다.")
                                            : QStringLiteral("계산서를 출력하지 못했습니다."),
                             e),
                db::details(e));
        }
    }
    if (close) {
        programState().frm.clear();
        QDialog::accept();
    } else {
        pull();
        model_.continueAfterSave();
        push();
        programState().click = QStringLiteral("button");
        showNotice(model_.numberNotice);
        // The form as it stands ready for the next invoice becomes the new baseline, so closing it
        // right away asks nothing.
        takeSnapshot();
    }
    return true;
}

void TTaxBase_f::ac_extExecute() {
    ui::runCompletion(this, completing_, [this] { return complete(true); });
}

void TTaxBase_f::ac_continueExecute() {
    ui::runCompletion(this, completing_, [this] { return complete(false); });
}

void TTaxBase_f::ac_closeExecute() {
    reject();
}

// Settles a save in doubt for both complete and reject. The first callback tells whether the boxes
// still show what that save sent, and the second takes the stored invoice over into the form.
data::EntryLookUp TTaxBase_f::lookUpDoubt() {
    return data::lookUpEntry(
        *dbmdl_f, saveDoubt_,
        [this](const SaveResult&) { return !atDoubt_.differs(enteredControls()); },
        [this](const SaveResult& stored, bool changed) {
            // The stored invoice is the one this form edits from now on, under its number.
            model_.editing = true;
            // With the key the next save edits the stored invoice instead of inserting a second
            // one. The stamp must come with it, since the store refuses an edit whose invoice no
            // longer matches its stamp.
            model_.editNo = stored.key;
            model_.stamp = stored.stamp;
            model_.bun1 = stored.bun1;
            model_.bun2 = stored.bun2;
            // Only the two number boxes are written. A full push would replace typing that has not
            // been pulled yet, as when reject calls this.
            edt_bun1->setText(stored.bun1);
            edt_bun2->setText(stored.bun2);
            // If the clerk has typed since, the old snapshot stays, so that the typing still
            // counts as unsaved.
            if (!changed) takeSnapshot();
        });
}

// Each reason to ask covers a case the others can miss: l.changed is typing done after a save that
// proved stored, handedOver_ is lines the opener brought in, which match the snapshot, and the
// snapshot itself shows ordinary typing.
void TTaxBase_f::reject() {
    // A save in doubt is looked up first: found stored as the form still shows it, nothing is
    // left unsaved; changed since, the clerk is told that the change is not stored; still not
    // known, to check the list.
    const data::EntryLookUp l = lookUpDoubt();
    if (const QString said = data::leavingNotice(l); !said.isEmpty()) ui::information(said);
    // Esc, the title bar's X and 취소닫기 never drop what the user typed unasked.
    if (!ui::mayDiscard(l.changed || handedOver_ || snapshot_.differs(enteredControls()))) return;
    // Reached only when the form really closes, so a close the clerk calls off leaves frm as it
    // was.
    programState().frm.clear();
    QDialog::reject();
}

void TTaxBase_f::ac_helpExecute() {
    os::openUrl(QStringLiteral("https://www.quorvan.co.kr/sub/subFrame.php?menu_id=02070200"));
}

}  // namespace invoices
