/*
 * Holds the state of a tax or exempt invoice while it is filled in, from opening to the draft
 * given to a save. open() clears the previous rows, counterpart and cover, then fills from a
 * stored invoice, a deal or neither. Deal goods pass through takeFree(), which decides what the
 * invoice covers, then gather(), which adds them up, and fillLines(). After a row is edited,
 * calcLine() works out that row alone, so applyAmount() must follow to bring the totals and digit
 * boxes in line. The editing flag decides whether the stored key, number and stamp survive;
 * zeroRated decides which VAT kinds a tax invoice takes.
 */
#include "invoices/InvoiceModel.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/code/BusinessNumber.h"
#include "common/money/LineAmounts.h"
#include "invoices/InvoiceNumbering.h"

namespace invoices {

namespace {

using money::Decimal3;
using money::Won;

const QString kGroupSuffix = QStringLiteral(" 외");
// The value of bring that folds two or more goods into one row; with other values fillLines()
// folds only when the goods outnumber the rows.
const QString kManyLines = QStringLiteral("..외");

// Of these kinds open() marks B and C as purchases.
bool isGoodsKind(const QString& k) {
    return k == u"A" || k == u"B" || k == u"C" || k == u"D";
}

// Quantity x price of a deal line as the opener's grid holds it (doubles of at most three places).
Decimal3 decimalOf(double v) {
    return Decimal3::fromDouble(v);
}

}  // namespace

// ---- numbers and dates

void InvoiceModel::proposeNumber() {
    // Cleared first, so that a notice about the previous date's volume cannot outlive a change of
    // date.
    numberNotice.clear();
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    bun1 = InvoiceNumbering::volumeOf(d);
    bun2.clear();
    // Without a volume or a proposer the number stays empty and no notice is set;
    // completionCheck() then refuses a new invoice with its general text.
    if (bun1.isEmpty() || !proposer) return;
    const std::optional<QString> next = proposer(bun1);
    if (next)
        bun2 = *next;
    else
        numberNotice = InvoiceNumbering::noNumberLeftMessage(bun1);
}

void InvoiceModel::setDate(const QString& isoDate) {
    date = isoDate;
    // An edit keeps the number it was saved with, in whatever month it is moved to.
    if (!editing) proposeNumber();
}

// ---- amounts

void InvoiceModel::setLineAmounts(ModelLine& l, Decimal3 product) {
    // The caller hands over a finished product, so it goes through the line rule with a quantity
    // of 1 (1000 thousandths) and is rounded like a typed line.
    if (zeroRated) {
        l.supply = money::lineAmounts(product, Decimal3::fromThousandths(1000), u'Z').supply;
        l.vat = Won();
        return;
    }
    // Tested before the VAT handling, so a zero product clears the amounts even under
    // VatHandling::None, which otherwise leaves them as they stand.
    if (product == Decimal3()) {
        l.supply = l.vat = Won();
        return;
    }
    if (vatHandling == VatHandling::None) return;
    const money::LineAmounts a =
        money::lineAmounts(product, Decimal3::fromThousandths(1000),
                           vatHandling == VatHandling::Included ? QChar(u'I') : QChar(u'O'));
    l.supply = a.supply;
    l.vat = a.vat;
}

// Reworks one row from its quantity and price and tells whether supply or VAT changed. The totals
// are not touched here.
bool InvoiceModel::calcLine(int index) {
    ModelLine& l = lines.at(size_t(index));
    const ModelLine before = l;
    if (isTax()) {
        if (zeroRated) {
            // A zero-rated line rounds like every other tax line; it has no VAT.
            l.supply = money::lineAmounts(l.su, l.dan, u'Z').supply;
            l.vat = Won();
        } else if (l.su == Decimal3() || l.dan == Decimal3()) {
            // A missing quantity or price empties the row under every VAT handling; with both
            // present, VatHandling::None keeps the supply and VAT already in the row.
            l.supply = l.vat = Won();
        } else if (vatHandling != VatHandling::None) {
            const money::LineAmounts a = money::lineAmounts(
                l.su, l.dan, vatHandling == VatHandling::Included ? QChar(u'I') : QChar(u'O'));
            l.supply = a.supply;
            l.vat = a.vat;
        }
    } else {
        // An exempt row may hold an amount without quantity or price, as applyBulk() leaves it: a
        // bulk 50,000 with quantity 0 stays 50,000 here, where a tax row would drop to 0.
        if (l.su == Decimal3() || l.dan == Decimal3()) return false;
        l.supply = money::exemptLineAmount(l.su, l.dan);
    }
    return l.supply != before.supply || l.vat != before.vat;
}

// The totals are summed anew from all rows rather than adjusted, so it may be called any number of
// times. On an exempt invoice only handsum is set.
void InvoiceModel::applyAmount() {
    Won gum, vat;
    for (const ModelLine& l : lines) {
        gum += l.supply;
        if (isTax()) vat += l.vat;
    }
    if (isTax()) {
        handgum = gum;
        handvat = vat;
        handsum = gum + vat;
    } else {
        handsum = gum;
    }
    writeLabel();
}

QString InvoiceModel::paymentsNotice() const {
    // Summed in whole won as 128-bit: four boxes of the widest figure never wrap.
    const __int128 paid =
        __int128(money.value()) + moneyCheck.value() + bill.value() + uncollect.value();
    // Payments equal to the total or below it raise no notice, so an invoice may be left partly or
    // wholly without them.
    if (paid <= handsum.value()) return {};
    const QLocale grouped(QLocale::English);
    // The sum is narrowed to 64 bits only once it is known to fit; a larger one is shown in words
    // instead of a wrapped figure.
    const QString paidText = paid > std::numeric_limits<qint64>::max()
                                 ? QStringLiteral("(너무 큰 금액)")
                                 : grouped.toString(qint64(paid));
    return QStringLiteral(
               "현금, 수표, 어음, 외상미수금의 합 %1원이 합계금액 %2원보다 많습니다.\n"
               "금액을 확인하십시오.")
        .arg(paidText, grouped.toString(handsum.value()));
}

void InvoiceModel::writeLabel() {
    // A tax invoice spreads supply and VAT over its boxes, an exempt one its single total.
    // completionCheck() reads these boxes, so a change of the totals has to end here.
    cells = isTax() ? digitCells(double(handgum.value()), double(handvat.value()))
                    : digitCells(double(handsum.value()));
    cellsWarning = digitCellsWarning(cells);
}

// Replaces the whole body with one row for the bulk item. bulkItem and bulkAmount survive
// clearLines() because clearCounterpart() is what empties them; memo and payments are lost.
void InvoiceModel::applyBulk() {
    clearLines();
    ModelLine& l = lines[0];
    l.wol = month();
    l.il = day();
    l.product = bulkItem;
    if (!isTax()) {
        l.supply = bulkAmount;
    } else {
        // Whole won become thousandths for Decimal3: 50,000 won is passed as 50,000,000
        // thousandths, which is 50,000.000.
        setLineAmounts(l, Decimal3::fromThousandths(bulkAmount.value() * 1000));
    }
    applyAmount();
}

// Only cells already filled are overwritten, so blank rows stay blank and a row with a month but
// no day gets no day.
void InvoiceModel::unifyLineDates() {
    for (ModelLine& l : lines) {
        if (!l.wol.isEmpty()) l.wol = month();
        if (!l.il.isEmpty()) l.il = day();
    }
}

void InvoiceModel::followLineDates(const QString& before) {
    // Called with the former date once the new one is in place. Both need the full ten characters,
    // since month and day are cut out by position: characters 5 and 6, then 8 and 9, counted from
    // zero.
    if (before.size() < 10 || before == date || date.size() < 10) return;
    const QString wasMonth = before.mid(5, 2), wasDay = before.mid(8, 2);
    // Only rows that carried the former month and day move along; a row the clerk dated otherwise
    // keeps its own.
    for (ModelLine& l : lines)
        if (l.wol == wasMonth && l.il == wasDay) {
            l.wol = month();
            l.il = day();
        }
}

// The rows hold amounts worked out under the former kind's VAT rule, so they go, together with
// totals, memo and payments. Date and counterpart stay.
void InvoiceModel::chooseKind(bool zeroRatedKind) {
    zeroRated = zeroRatedKind;
    proposeNumber();
    clearLines();
}

void InvoiceModel::applyCustomer(int customerNo, const QString& shown, const QStringList& boxes,
                                 const QString& tradeName, const QString& representative,
                                 const QString& address1, const QString& address2,
                                 const QString& businessType, const QString& businessItem) {
    cu_no = customerNo;
    customerText = shown;
    saupBoxes = boxes;
    while (saupBoxes.size() < kSaupBoxes) saupBoxes << QString();
    // draft() falls back to this when the boxes are empty, so a leftover would store the former
    // customer's number under the new name.
    saupWhole.clear();
    name = tradeName;
    captain = representative;
    add1 = address1;
    add2 = address2;
    uptae = businessType;
    jongmok = businessItem;
    if (isTax() && editing) {
        // The edit becomes a new invoice to this customer: it must not keep the stored number,
        // which another invoice carries.
        editing = false;
        editNo = 0;
        stamp.clear();
        // What the stored invoice covers stays its own: the new one covers what is carried in.
        cover = {};
        proposeNumber();
    }
}

// ---- clearing

void InvoiceModel::clearLines() {
    cells = DigitCells();
    cellsWarning.clear();
    for (ModelLine& l : lines) l = ModelLine();
    memo.clear();
    handgum = handvat = handsum = Won();
    money = moneyCheck = bill = uncollect = Won();
}

void InvoiceModel::clearCounterpart() {
    // A deal or a stored invoice locks this, so the lock has to be lifted before the next opening.
    gubunEnabled = true;
    cu_no = 0;
    customerText.clear();
    saupBoxes = QStringList(kSaupBoxes, QString());
    saupWhole.clear();
    name.clear();
    captain.clear();
    add1.clear();
    add2.clear();
    uptae.clear();
    jongmok.clear();
    bulkItem.clear();
    bulkAmount = Won();
}

// ---- opening

QStringList InvoiceModel::saupBoxesOf(const QString& saupcode) {
    // Only a business number goes into the ten boxes: the first ten digits of a 주민번호 or of
    // a foreign number would print, and be stored as, someone else's number.
    QStringList boxes(kSaupBoxes, QString());
    // The digits come back empty for anything but a business number, which leaves ten empty boxes;
    // saupWholeOf() then keeps the text as it was.
    const QString digits = code::businessNumberDigits(saupcode);
    for (int i = 0; i < kSaupBoxes && i < digits.size(); ++i) boxes[i] = digits.at(i);
    return boxes;
}

// Both are set together, so that a number ends up either in the boxes or whole, never in both, and
// nothing of an earlier one remains.
void InvoiceModel::setSaup(const QString& saupcode) {
    saupBoxes = saupBoxesOf(saupcode);
    saupWhole = saupWholeOf(saupcode);
}

QString InvoiceModel::saupWholeOf(const QString& saupcode) {
    // A bare mask ("  -  -     ", "--") is no number.
    const bool any =
        std::any_of(saupcode.begin(), saupcode.end(), [](QChar c) { return c.isLetterOrNumber(); });
    if (!any || !code::businessNumberDigits(saupcode).isEmpty()) return {};
    return saupcode.trimmed();
}

// Joins the boxes as 3, 2 and 5 digits: 1234567890 becomes 123-45-67890. Missing boxes count as
// empty.
QString InvoiceModel::saupText(const QStringList& boxes) {
    auto part = [&](int from, int n) {
        QString s;
        for (int i = from; i < from + n && i < boxes.size(); ++i) s += boxes[i].trimmed();
        return s;
    };
    // No number is no number: an empty counterpart's is stored empty, not as "--".
    if (part(0, 10).isEmpty()) return {};
    return part(0, 3) + u'-' + part(3, 2) + u'-' + part(5, 5);
}

// Chooses by the opener's name and click how the form is filled, and returns the text to show the
// clerk, empty when there is none.
QString InvoiceModel::open(const invoice::InvoiceOpenRequest& r, const QString& today,
                           const QString& bring) {
    clearCounterpart();
    clearLines();
    cover = {};
    // Has to be off before setDate() below, which proposes a number only for an invoice that is
    // not an edit.
    editing = false;
    editNo = 0;
    stamp.clear();
    kindEnabled = true;
    gubunChosen = true;
    auto takeCustomer = [&] {
        cu_no = r.cu_no;
        customerText = r.customer.nick;
        setSaup(r.customer.saupcode);
        name = r.customer.name;
        captain = r.customer.daepyo;
        add1 = r.customer.add1;
        add2 = r.customer.add2;
        uptae = r.customer.uptae;
        jongmok = r.customer.jongmok;
    };
    // Shared by the openers that bring goods. The date must already be set, because gather()
    // writes its month and day into each row.
    auto takeDeal = [&](bool fromDealForm) -> QString {
        purchase = r.goodsKind == u"B" || r.goodsKind == u"C";
        gubunEnabled = false;
        // Kept for the case where takeFree() yields nothing; otherwise its own cover replaces this
        // one.
        if (r.cs_no > 0) cover.headers << r.cs_no;
        std::optional<deal::FreeOfDeal> free;
        if (dealReader && r.cs_no > 0) free = dealReader(r.cs_no);
        // The tax form opens as the kind of the deal's goods: 일반 for its 과세 lines, 영세율
        // when it has 영세 lines only; the other kind's lines are named, as the picker lists
        // one kind at a time.
        if (isTax()) {
            bool taxed = false, zero = false;
            if (free) {
                for (const deal::FreeOfDeal::Line& l : free->lines) {
                    if (l.covered) continue;
                    taxed = taxed || l.vat == u"I" || l.vat == u"O";
                    zero = zero || l.vat == u"Z";
                }
            } else {
                for (const invoice::InvoiceLine& l : r.lines) {
                    const QString k = l.prvat.trimmed();
                    taxed = taxed || k == u"I" || k == u"O";
                    zero = zero || k == u"Z";
                }
            }
            zeroRated = zero && !taxed;
        }
        if (free) {
            // formVatKinds() depends on zeroRated, so the kind has to be settled before the goods
            // are taken.
            if (const std::optional<DealTake> t = takeFree(*free, r.cs_no, kind, formVatKinds())) {
                cover = t->cover;
                const QString notice = gather(t->lines, fromDealForm, bring);
                const QString left = leftOutNotice(t->leftOut);
                return notice.isEmpty() || left.isEmpty() ? notice + left : notice + u'\n' + left;
            }
        }
        // Reached when the deal could not be read or has no free line of the form's kind. The
        // opener's own lines are gathered, so goods the form refuses are still named.
        return gather(r.lines, fromDealForm, bring);
    };
    // The stored invoice a list chose, and its counterpart block.
    auto stored = [&]() -> std::optional<InvoiceDraft> {
        return loader && r.invoice_no > 0 ? loader(kind, r.invoice_no) : std::nullopt;
    };
    auto takeStoredCounterpart = [&](const InvoiceDraft& d) {
        setSaup(d.saup);
        name = d.name;
        captain = d.captain;
        add1 = d.add1;
        add2 = d.add2;
        uptae = d.uptae;
        jongmok = d.jongmok;
    };
    const bool list =
        r.frm == QLatin1String("TaxManagement") || r.frm == QLatin1String("TaxEManagement");
    if (list && r.click == QLatin1String("grid")) {
        // A stored invoice that cannot be loaded leaves the form cleared and not in editing, with
        // the message as the only result.
        const std::optional<InvoiceDraft> d = stored();
        if (!d) return QStringLiteral("선택한 계산서를 찾을 수 없습니다. 목록을 다시 읽으시오.");
        editing = true;
        editNo = d->editNo;
        stamp = d->stamp;
        cu_no = d->customer;
        customerText = d->customerNick;
        // cover itself stays empty for a stored invoice; this flag alone carries to draft() that
        // it already covers something.
        coveredWhenLoaded = d->covered;
        date = d->date;
        bun1 = d->bun1;
        bun2 = d->bun2;
        purchase = d->purchase;
        gubunEnabled = false;
        kindEnabled = false;
        takeStoredCounterpart(*d);
        memo = d->bigo;
        for (int i = 0; i < kLines && i < d->lines.size(); ++i) {
            const InvoiceLineDraft& s = d->lines[i];
            lines[size_t(i)] =
                ModelLine{s.wol, s.il, s.product, s.gukuk, s.bigo, s.su, s.dan, s.supply, s.vat};
        }
        // The totals are taken from the stored header, not added up from the rows just copied.
        const money::LineAmounts h = money::invoiceHeaderAmounts(d->supply, d->vat);
        handgum = h.supply;
        handvat = h.vat;
        // An exempt invoice keeps its amount in the draft's supply, as draft() writes it, so its
        // total is read back from there.
        handsum = isTax() ? h.total : h.supply;
        money = Won::fromDouble(d->money);
        moneyCheck = Won::fromDouble(d->moneyCheck);
        bill = Won::fromDouble(d->bill);
        uncollect = Won::fromDouble(d->uncollect);
        writeLabel();
        yc = d->yc;
        // An invoice that no longer matches what it covers says so whenever it is opened.
        return d->coverNotice;
    }
    if (list) {
        setDate(today);
        purchase = false;
        // A re-issue borrows only the counterpart of the stored invoice. It has no rows, gets
        // today's date and a fresh number, and is saved as new.
        if (r.click == QLatin1String("renew")) {
            if (const std::optional<InvoiceDraft> d = stored()) takeStoredCounterpart(*d);
        } else if (r.click != QLatin1String("button")) {
            date.clear();
            bun1.clear();
            bun2.clear();
        }
        return {};
    }
    if (r.frm == QLatin1String("Deal")) {
        setDate(r.date);
        takeCustomer();
        return takeDeal(true);
    }
    if (r.frm == QLatin1String("DealManagement") || r.frm == QLatin1String("PeriodManagement")) {
        // Goods brought from these lists are invoiced as of today, whereas the deal form above
        // hands over its own date.
        setDate(today);
        takeCustomer();
        if (isGoodsKind(r.goodsKind)) return takeDeal(false);
        purchase = false;
        return {};
    }
    // Any other opener: an empty invoice without date or number.
    date.clear();
    bun1.clear();
    bun2.clear();
    gubunChosen = false;
    return {};
}

QString InvoiceModel::formVatKinds() const {
    if (!isTax()) return QStringLiteral("N");
    return zeroRated ? QStringLiteral("Z") : QStringLiteral("IO");
}

// Sorts the source lines by VAT kind, takes those the form can carry and returns a notice about
// the rest. Amounts are copied as the source has them, never worked out again from quantity and
// price.
QString InvoiceModel::gather(const QList<invoice::InvoiceLine>& source, bool fromDealForm,
                             const QString& bring) {
    QList<TakenLine> taken;
    QString takenText, otherKindText, refusedText, noneText;
    Won gum, vat, sum;
    const QString kinds = formVatKinds();
    for (const invoice::InvoiceLine& s : source) {
        const QString k = s.prvat.trimmed();
        // The empty test is needed because contains() is true for an empty string, which would let
        // a line without a VAT kind through.
        const bool takes = !k.isEmpty() && kinds.contains(k);
        if (takes) {
            TakenLine t;
            t.wol = month();
            t.il = day();
            t.product = s.pummyung;
            t.gukuk = s.gukuk;
            t.su = decimalOf(s.su);
            t.dan = decimalOf(s.dan);
            if (isTax()) {
                t.supply = Won(s.gum);
                t.vat = Won(s.vat);
            } else {
                t.supply = Won(s.sum);  // an exempt line's amount is its total
            }
            t.total = Won(s.sum);
            gum += t.supply;
            vat += t.vat;
            sum += t.total;
            taken << t;
            takenText = !isTax()    ? QStringLiteral("[ 면세 ]제품 거래만 표시 됩니다.")
                        : zeroRated ? QStringLiteral("[영세율]제품 거래만 표시 됩니다.")
                                    : QStringLiteral("[과세(포함, 별도)]제품 거래만 표시 됩니다.");
        } else if (isTax() && (k == u"I" || k == u"O" || k == u"Z")) {
            // The tax invoice of the other kind takes them, through 거래 불러오기.
            otherKindText = k == u"Z"
                                ? QStringLiteral(
                                      "[영세율]제품 거래는 [세금계산서]창 상단 [영세율]을 "
                                      "선택하신뒤 [거래 불러오기]를 사용하여 발행하십시오.")
                                : QStringLiteral(
                                      "[과세(포함, 별도)]제품 거래는 [세금계산서]창 상단 [일반]을 "
                                      "선택하신뒤 [거래 불러오기]를 사용하여 발행하십시오.");
        } else if (k == u"N" || k == u"I" || k == u"O" || k == u"Z") {
            refusedText =
                isTax()
                    ? QStringLiteral("[ 면세 ]제품 거래는 [계산서]창으로 이동하여 발행십시오.")
                    : QStringLiteral(
                          "[과세(포함, 별도), 영세율]제품 거래는 [세금계산서]에서 발행하십시오.");
        } else if (k == u"E") {
            noneText =
                isTax() || !fromDealForm
                    ? QStringLiteral(
                          "[ 없음 ]제품 거래는 세금계산서나 계산서를 발행할 수 없습니다.")
                    : QStringLiteral("[ 없음 ]제품은 세금계산서나 계산서를 발행할 수 없습니다.");
        }
    }
    if (isTax()) {
        handgum = gum;
        handvat = vat;
        handsum = sum;
    } else {
        handsum = gum;
    }
    writeLabel();
    // Comes after the totals are set, because a folded row takes its amounts from them.
    fillLines(taken, bring);
    // The text about the goods taken is shown only beside one about goods left behind; when
    // everything was taken there is nothing to tell.
    if (otherKindText.isEmpty() && refusedText.isEmpty() && noneText.isEmpty()) return {};
    QStringList parts = isTax() || fromDealForm ? QStringList{takenText, refusedText, noneText}
                                                : QStringList{refusedText, takenText, noneText};
    // Set on tax invoices only, where the first part is the text about the goods taken, so this
    // one follows it directly.
    if (!otherKindText.isEmpty()) parts.insert(1, otherKindText);
    return parts.join(u'\n');
}

// Turns a deal's uninvoiced lines into source lines for gather() and records which of them the
// invoice will cover. Returns nothing when no free line is of the form's kinds.
std::optional<InvoiceModel::DealTake> InvoiceModel::takeFree(const deal::FreeOfDeal& deal,
                                                             int header, InvoiceKind kind,
                                                             const QString& kinds) {
    const bool tax = kind == InvoiceKind::Tax;
    DealTake t;
    for (const deal::FreeOfDeal::Line& l : deal.lines) {
        const bool ofKind = !l.vat.isEmpty() && kinds.contains(l.vat);
        if (l.covered) {
            // Counts only lines this form would have taken, so the notice does not speak of goods
            // of another kind.
            if (ofKind) ++t.leftOut;
            continue;
        }
        // Free lines of other kinds are passed on too, so that gather() can name them, but they
        // stay out of the cover.
        t.lines << invoice::invoiceLineOf(l.vat, l.product, l.gukuk, l.su, l.dan, l.supply, l.tax,
                                          l.total);
        if (!ofKind) continue;
        t.cover.lines << l.no;
    }
    // The deal's own 할인 is deducted from the goods this invoice carries, as a run deducts it
    // from a customer's row: never alone, and with VAT only off 과세 goods.
    const bool discount = deal.discount != 0 && !t.cover.lines.isEmpty();
    if (t.cover.lines.isEmpty()) return std::nullopt;
    if (discount) {
        const bool taxed = tax && kinds.contains(u'I');
        // The discount becomes a negative line. On exempt goods a discount of 5,000 gives supply
        // -5,000, VAT 0 and total -5,000; on taxable goods the negative total is split into supply
        // and VAT.
        const money::Won total = -money::Won::fromDouble(deal.discountTotal);
        const money::LineAmounts a = taxed ? money::splitTaxableTotal(total)
                                           : money::LineAmounts{total, money::Won(), total};
        invoice::InvoiceLine x;
        // The kind must be one that gather() accepts for this form, or the discount would be
        // covered without being deducted.
        x.prvat = !tax ? QStringLiteral("N") : taxed ? QStringLiteral("I") : QStringLiteral("Z");
        x.pummyung = QStringLiteral("할인");
        x.gum = a.supply.value();
        x.vat = a.vat.value();
        x.sum = a.total.value();
        t.lines << x;
        t.cover.discounts << deal.discount;
    }
    if (!t.cover.lines.isEmpty()) t.cover.headers << header;
    t.cover.vatKinds = kinds;
    t.cover.asListed = t.cover.shown = true;
    return t;
}

QString InvoiceModel::leftOutNotice(int leftOut) {
    if (leftOut <= 0) return {};
    return QStringLiteral("이미 계산서가 발행된 품목 %1개는 빼고 넣었습니다.").arg(leftOut);
}

void InvoiceModel::fillLines(const QList<TakenLine>& taken, const QString& bring) {
    if (taken.isEmpty()) return;
    // Without folding, the goods are sure to fit the rows: either there is just one, or there are
    // no more than kLines.
    const bool summary = bring == kManyLines ? taken.size() >= 2 : taken.size() > kLines;
    if (!summary) {
        for (int i = 0; i < taken.size(); ++i) {
            const TakenLine& t = taken[i];
            lines[size_t(i)] =
                ModelLine{t.wol, t.il, t.product, t.gukuk, QString(), t.su, t.dan, t.supply, t.vat};
        }
        return;
    }
    const TakenLine& first = taken.first();
    ModelLine& l = lines[0];
    l.wol = first.wol;
    l.il = first.il;
    // The figure counts the goods besides the first, so three goods read as the first one's name
    // followed by " 외2".
    l.product = first.product + kGroupSuffix + QString::number(taken.size() - 1);
    // The line sums goods of several 규격: the first one's would stand for them all.
    l.gukuk.clear();
    // Goods at different prices have no common quantity or price, so the folded row carries
    // amounts only.
    l.su = l.dan = Decimal3();
    l.supply = isTax() ? handgum : handsum;
    l.vat = isTax() ? handvat : Won();
    l.bigo.clear();
}

// ---- completing

QString InvoiceModel::completionCheck() const {
    // The units box of the VAT (tax) or of the amount (exempt) is filled once amounts have been
    // worked out since the lines were last cleared.
    const QString units = isTax() ? cells.vat.at(0) : cells.supply.at(0);
    // Also refuses amounts too wide for their boxes, since fits() is tested along with the name
    // and the units box.
    if (name.trimmed().isEmpty() || units.isEmpty() || !cells.fits())
        return QStringLiteral(
            "발행할 거래처나 제품이 입력되지 않았습니다. 거래처나 제품을 "
            "입력하고 출력하십시오.");
    if (!QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("작성일자가 올바르지 않습니다. 작성일자를 입력하시오.");
    // An edit is let through without this test, as it keeps the number it was stored with.
    if (!editing && bun2.isEmpty())
        return numberNotice.isEmpty()
                   ? QStringLiteral("일련번호가 없습니다. 작성일자를 다시 입력하시오.")
                   : numberNotice;
    return {};
}

// Copies the state without changing it, so a refused save leaves the form as it was. A key of 0
// with an empty stamp marks a new invoice.
InvoiceDraft InvoiceModel::draft() const {
    InvoiceDraft d;
    d.kind = kind;
    d.editNo = editing ? editNo : 0;
    d.stamp = editing ? stamp : QString();
    d.date = date;
    d.bun1 = bun1;
    d.bun2 = bun2;
    d.yc = yc;
    d.purchase = purchase;
    d.saup = saupText(saupBoxes);
    // Digits in the boxes win; the whole text serves only a counterpart whose number is not a
    // business number.
    if (d.saup.isEmpty()) d.saup = saupWhole;
    d.name = name;
    d.captain = captain;
    d.add1 = add1;
    d.add2 = add2;
    d.uptae = uptae;
    d.jongmok = jongmok;
    d.bigo = memo;
    d.supply = double(isTax() ? handgum.value() : handsum.value());
    d.vat = isTax() ? double(handvat.value()) : 0.0;
    d.money = double(money.value());
    d.moneyCheck = double(moneyCheck.value());
    d.bill = double(bill.value());
    d.uncollect = double(uncollect.value());
    for (const ModelLine& l : lines)
        d.lines << InvoiceLineDraft{l.wol,   l.il,     l.product,
                                    l.gukuk, l.bigo,   l.su,
                                    l.dan,   l.supply, isTax() ? l.vat : Won()};
    d.setCover(cover);
    d.customer = cu_no;
    // Tied to editing because the loaded flag is not reset when applyCustomer() turns an edit into
    // a new invoice.
    d.covered = editing && coveredWhenLoaded;
    return d;
}

// Readies the form for another invoice to the same counterpart on the same date; rows, memo and
// payments are emptied.
void InvoiceModel::continueAfterSave() {
    clearLines();
    editing = false;
    editNo = 0;
    stamp.clear();
    // The next invoice must not claim the goods and discounts that the saved one already covers.
    cover = {};
    proposeNumber();
}

}  // namespace invoices
