/*
 * Builds the texts of the printed invoice form as named cells, for both copies at once. The
 * constructor creates each cell that the invoice kind has and writes the supplier; a factory
 * (entry form, stored invoice or batch row) then fills the rest through both() and pair(), which
 * put one text into the two copies. Dates are blanked at the end of a factory, because filling the
 * date and the lines would write them again. applyPaperType() masks a finished model in place. The
 * free functions at the top turn settings texts into margins and a seal size, and refuse what they
 * cannot read.
 */
#include "invoices/InvoicePrintModel.h"

#include <cmath>

#include "common/code/BusinessNumber.h"
#include "invoices/InvoiceModel.h"

namespace invoices {

namespace {

// The factories leave this text in its cell whatever they print; belowEmpty alone says where the
// mark stands or that it is hidden.
const QString kBelowEmptyMark = QStringLiteral("- 이하여백 -");

// QString::replace changes its object, so it works on a copy of the pattern. "QRLabelBoss{c}1"
// with copy 2 gives "QRLabelBoss21"; a "%1" in the pattern is left for a later arg().
QString copyName(const QString& pattern, int copy) {
    return QString(pattern).replace(QStringLiteral("{c}"), QString::number(copy));
}

// The remark cell of item line n: 6 + n in the supplier's copy, 2 + n in the recipient's.
QString memoName(int n, int copy) {
    return QStringLiteral("QRLabelMemo%1").arg(copy == 2 ? 6 + n : 2 + n);
}
// The VAT cell of item line n: QRLabelTax4_n above, QRLabelTax3_n below.
QString lineVatName(int n, int copy) {
    return QStringLiteral("QRLabelTax%1_%2").arg(copy == 2 ? 4 : 3).arg(n);
}

// A stored amount at its whole number, halves to the even neighbour, as the digit boxes take it.
double wholeHalfToEven(double v) {
    // NaN and infinity count as 0, so the digit boxes get a finite number. 2.5 becomes 2 and 3.5
    // becomes 4; -0.4 rounds to -0 and leaves as plain 0.
    if (!std::isfinite(v)) return 0;
    const double r = std::nearbyint(v);  // the default rounding mode: to nearest, ties to even
    return r == 0 ? 0 : r;               // never "-0"
}

}  // namespace

// The first text that fails ends the check, so when both are wrong the message names the top
// margin. `error` may be null and is written only on failure.
std::optional<PrintMargins> printMargins(const QString& seTop2, const QString& seLeft2,
                                         QString* error) {
    const struct {
        // A reference to the caller's string, not a copy; the array lives no longer than this
        // call.
        const QString& text;
        const char* side;
    } fields[] = {{seTop2, "위쪽"}, {seLeft2, "왼쪽"}};
    int values[2] = {};
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        // Spaces around the number are allowed. An empty text and "10.5" fail, while "-3" passes
        // as a whole number.
        values[i] = fields[i].text.trimmed().toInt(&ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral(
                             "환경설정 '3. 전용 용지 여백 조정'의 %1 여백(%2)이 정수가 아니어서 "
                             "인쇄하지 않았습니다. 여백을 mm 단위의 정수로 고치십시오.")
                             .arg(QString::fromUtf8(fields[i].side), fields[i].text);
            return std::nullopt;
        }
    }
    // The order must follow both `fields` and the members of PrintMargins: top first, then left.
    return PrintMargins{values[0], values[1]};
}

std::optional<std::pair<double, double>> sealSize(const QString& width, const QString& height) {
    bool okW = false, okH = false;
    const double w = width.trimmed().toDouble(&okW);
    const double h = height.trimmed().toDouble(&okH);
    // Written as !(w > 0) so that NaN is refused as well, every comparison with NaN being false.
    // Infinity is greater than 0 and needs the isfinite test.
    if (!okW || !okH || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return std::nullopt;
    return std::make_pair(w, h);
}

// The defaults differ on purpose of the comparison: an empty or unknown text switches the number
// and the memo off but leaves the date on, since only the exact word turns the date off.
PrintChoices PrintChoices::fromSettings(const QString& seBun, const QString& seDate,
                                        const QString& seMemoPrn) {
    PrintChoices c;
    c.number = seBun == QStringLiteral("인쇄함");
    c.date = seDate != QStringLiteral("인쇄안함");
    c.memo = seMemoPrn == QStringLiteral("인쇄함");
    return c;
}

// The cells inserted here are the whole set: both() and pair() assert that a name exists, so a new
// cell must be added here before a fill method writes it. The supplier comes last for the same
// reason.
InvoicePrintModel::InvoicePrintModel(InvoiceKind kind, const PrintSupplier& supplier) : kind(kind) {
    // Every data cell of both copies, empty; the mark keeps its caption.
    for (int c : {2, 1}) {
        auto add = [&](const QString& name) { cells_.insert(name, PrintCell{}); };
        for (int k = 1; k <= 6; ++k) add(QStringLiteral("QRLabelBun%1_%2").arg(c).arg(k));
        // Within a copy, ending 1 (addresses 1 and 2) is the supplier's block and ending 2
        // (addresses 3 and 4) the counterpart's, as fillSupplier() and fillCounterpart() use them.
        for (const char* p :
             {"QRLabelNo{c}",        "QRLabelCompany{c}_1",   "QRLabelBoss{c}1",
              "QRLabelAddr{c}1",     "QRLabelAddr{c}2",       "QRLabelBiz{c}1",
              "QRLabelIem{c}1",      "QRLabelCompany{c}_2",   "QRLabelBoss{c}2",
              "QRLabelAddr{c}3",     "QRLabelAddr{c}4",       "QRLabelBiz{c}2",
              "QRLabelIem{c}2",      "QRLabelDate{c}_Year",   "QRLabelDate{c}_Month",
              "QRLabelDate{c}_Day",  "QRLabelEmpty{c}",       "QRLabel_hap{c}",
              "QRLabel_money{c}",    "QRLabel_moneycheck{c}", "QRLabel_bill{c}",
              "QRLabel_uncollect{c}"})
            add(copyName(QString::fromLatin1(p), c));
        // These boxes count from 1, the amount boxes below from 0; the fill methods follow the
        // same bases.
        for (int k = 1; k <= 10; ++k) add(QStringLiteral("QRLabelNum%1_%2").arg(c).arg(k));
        for (int k = 0; k < DigitCells::kSupplyCells; ++k)
            add(QStringLiteral("QRLabelPrice%1_%2").arg(c).arg(k));
        // An exempt invoice gets no VAT cells at all, so has() is false for them. fillCells() and
        // fillLine() test the kind in the same way before they write one.
        if (kind == InvoiceKind::Tax)
            for (int k = 0; k < DigitCells::kVatCells; ++k)
                add(QStringLiteral("QRLabelTax%1_%2").arg(c).arg(k));
        // Here the digit is not the copy digit: QRMemo1 belongs to copy 2 and QRMemo2 to copy 1.
        // The memo therefore goes through pair() with both names and not through both().
        add(c == 2 ? QStringLiteral("QRMemo1") : QStringLiteral("QRMemo2"));
        for (int n = 1; n <= kLines; ++n) {
            for (const char* p : {"QRLabelMonth{c}_%1", "QRLabelDay{c}_%1", "QRLabelGood{c}_%1",
                                  "QRLabelType{c}_%1", "QRLabelCount{c}_%1",
                                  "QRLabelOne_Price{c}_%1", "QRLabelAmount{c}_%1"})
                add(copyName(QString::fromLatin1(p), c).arg(n));
            if (kind == InvoiceKind::Tax) add(lineVatName(n, c));
            add(memoName(n, c));
        }
        cells_.insert(QStringLiteral("QRLabelBelowEmpty%1").arg(c), PrintCell{kBelowEmptyMark});
    }
    fillSupplier(supplier);
}

// Fits only names that differ between the copies by the copy digit alone; remarks, line VAT and
// the memo need pair().
void InvoicePrintModel::both(const QString& pattern, const QString& text) {
    pair(copyName(pattern, 2), copyName(pattern, 1), text);
}

// Changes the text only and leaves visibility and colour as they are. The assert catches a
// misspelt name, for which operator[] would add a new cell.
void InvoicePrintModel::pair(const QString& supplierName, const QString& recipientName,
                             const QString& text) {
    Q_ASSERT(cells_.contains(supplierName) && cells_.contains(recipientName));
    cells_[supplierName].text = text;
    cells_[recipientName].text = text;
}

void InvoicePrintModel::fillSupplier(const PrintSupplier& s) {
    both(QStringLiteral("QRLabelNo{c}"), code::businessNumberText(s.saup));
    both(QStringLiteral("QRLabelCompany{c}_1"), s.name);
    both(QStringLiteral("QRLabelBoss{c}1"), s.daepyo);
    both(QStringLiteral("QRLabelAddr{c}1"), s.add1);
    both(QStringLiteral("QRLabelAddr{c}2"), s.add2);
    both(QStringLiteral("QRLabelBiz{c}1"), s.uptae);
    both(QStringLiteral("QRLabelIem{c}1"), s.jongmok);
}

// Volume "2405" with number "0012" fills the six boxes with 0, 5, 0, 0, 1, 2. mid() past the end
// gives an empty text, so a short number leaves its last boxes empty.
void InvoicePrintModel::fillNumber(const QString& bun1, const QString& bun2) {
    // The month of the volume "YYMM" in two boxes, the issue number in four.
    for (int k = 0; k < 2; ++k)
        both(QStringLiteral("QRLabelBun{c}_%1").arg(k + 1), bun1.mid(2 + k, 1));
    for (int k = 0; k < 4; ++k) both(QStringLiteral("QRLabelBun{c}_%1").arg(k + 3), bun2.mid(k, 1));
}

// value(k) gives an empty text past the end of the list, so a short or empty list clears the
// remaining boxes.
void InvoicePrintModel::fillSaupBoxes(const QStringList& boxes) {
    for (int k = 0; k < 10; ++k)
        both(QStringLiteral("QRLabelNum{c}_%1").arg(k + 1), boxes.value(k));
}

void InvoicePrintModel::fillSaupText(const QString& saup) {
    // "NNN-NN-NNNNN" one digit a box: the hyphens are the form's own. Any other number would
    // lose its letters or its last digits in the boxes: it prints whole.
    fillSaupBoxes(InvoiceModel::saupBoxesOf(saup));
    // Taken from the same number as the boxes, so the two ways of printing it are set together and
    // cannot come from different invoices.
    saupWhole = InvoiceModel::saupWholeOf(saup);
}

void InvoicePrintModel::fillCounterpart(const QString& name, const QString& captain,
                                        const QString& add1, const QString& add2,
                                        const QString& uptae, const QString& jongmok) {
    both(QStringLiteral("QRLabelCompany{c}_2"), name);
    both(QStringLiteral("QRLabelBoss{c}2"), captain);
    both(QStringLiteral("QRLabelAddr{c}3"), add1);
    both(QStringLiteral("QRLabelAddr{c}4"), add2);
    both(QStringLiteral("QRLabelBiz{c}2"), uptae);
    both(QStringLiteral("QRLabelIem{c}2"), jongmok);
}

// Cuts by position: "2024-05-17" gives "24", "05" and "17". An empty text clears all three cells,
// which is how blankDates() uses it.
void InvoicePrintModel::fillDate(const QString& isoDate) {
    both(QStringLiteral("QRLabelDate{c}_Year"), isoDate.mid(2, 2));
    both(QStringLiteral("QRLabelDate{c}_Month"), isoDate.mid(5, 2));
    both(QStringLiteral("QRLabelDate{c}_Day"), isoDate.mid(8, 2));
}

// The index is turned round for the amounts: box 0 takes the last entry of cells.supply and box 9
// takes entry 0, the units.
void InvoicePrintModel::fillCells(const DigitCells& cells) {
    both(QStringLiteral("QRLabelEmpty{c}"), cells.blankCount);
    // QRLabelPrice*_0 is the 십억 box, *_9 the units; DigitCells counts from the units.
    for (int k = 0; k < DigitCells::kSupplyCells; ++k)
        both(QStringLiteral("QRLabelPrice{c}_%1").arg(k),
             cells.supply.value(DigitCells::kSupplyCells - 1 - k));
    // The VAT boxes are reversed by their own count. The test matches the constructor's, since an
    // exempt form has no such cells.
    if (kind == InvoiceKind::Tax)
        for (int k = 0; k < DigitCells::kVatCells; ++k)
            both(QStringLiteral("QRLabelTax{c}_%1").arg(k),
                 cells.vat.value(DigitCells::kVatCells - 1 - k));
}

// n runs from 1 to kLines. Every cell of the line is written, so a member left empty in `l` clears
// its cell; the amounts arrive already formatted.
void InvoicePrintModel::fillLine(int n, const Line& l) {
    both(QStringLiteral("QRLabelMonth{c}_%1").arg(n), l.wol);
    both(QStringLiteral("QRLabelDay{c}_%1").arg(n), l.il);
    both(QStringLiteral("QRLabelGood{c}_%1").arg(n), l.product);
    both(QStringLiteral("QRLabelType{c}_%1").arg(n), l.gukuk);
    both(QStringLiteral("QRLabelCount{c}_%1").arg(n), l.su);
    both(QStringLiteral("QRLabelOne_Price{c}_%1").arg(n), l.dan);
    both(QStringLiteral("QRLabelAmount{c}_%1").arg(n), l.supply);
    // For an exempt invoice l.vat is dropped here, so callers may pass it for either kind.
    if (kind == InvoiceKind::Tax) pair(lineVatName(n, 2), lineVatName(n, 1), l.vat);
    pair(memoName(n, 2), memoName(n, 1), l.bigo);
}

// Starts with both circled and takes away the other word's circle: "영수" or "y" clears the claim,
// "청구" or "c" the receipt.
void InvoicePrintModel::fillCircles(const QString& yc) {
    // One word circled; anything else leaves both.
    receiptCircled = claimCircled = true;
    if (yc == QStringLiteral("영수") || yc == QStringLiteral("y")) claimCircled = false;
    if (yc == QStringLiteral("청구") || yc == QStringLiteral("c")) receiptCircled = false;
}

void InvoicePrintModel::fillTotals(const QString& total, const QString& money, const QString& check,
                                   const QString& bill, const QString& uncollect) {
    both(QStringLiteral("QRLabel_hap{c}"), total);
    both(QStringLiteral("QRLabel_money{c}"), money);
    both(QStringLiteral("QRLabel_moneycheck{c}"), check);
    both(QStringLiteral("QRLabel_bill{c}"), bill);
    both(QStringLiteral("QRLabel_uncollect{c}"), uncollect);
}

// Clears the invoice date and the month and day of all four lines. It must follow fillDate() and
// fillLine(), which would put them back.
void InvoicePrintModel::blankDates() {
    fillDate(QString());
    for (int n = 1; n <= kLines; ++n) {
        both(QStringLiteral("QRLabelMonth{c}_%1").arg(n), QString());
        both(QStringLiteral("QRLabelDay{c}_%1").arg(n), QString());
    }
}

QString InvoicePrintModel::wonText(money::Won w) {
    return w == money::Won() ? QString() : w.toText();
}

// Three cases in order: a value that is not finite prints nothing, one outside the exact range
// goes to storedWonText() instead of being turned into a Won, and the rest is formatted as a Won,
// blank when that is zero.
QString InvoicePrintModel::wonText(double stored) {
    if (!std::isfinite(stored)) return {};
    if (!money::inExactRange(stored)) return money::storedWonText(stored);
    return wonText(money::Won::fromDouble(stored));
}

// Formats with three decimals and then cuts the tail: "12.500" becomes "12.5", and "12.000"
// becomes "12." and then "12".
QString InvoicePrintModel::decimalText(money::Decimal3 d) {
    if (d == money::Decimal3()) return {};
    QString s = d.toText(3);
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    // Without a decimal point the zeros at the end belong to the whole number; cutting them would
    // turn "100" into "1".
    if (point < 0) return s;
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

// The digit boxes come from request.cells as they stand and are not worked out from the amounts,
// unlike in the other two factories.
InvoicePrintModel InvoicePrintModel::fromEntry(const InvoicePrintRequest& request,
                                               const PrintSupplier& supplier) {
    const InvoiceDraft& d = request.invoice;
    InvoicePrintModel m(d.kind, supplier);
    if (request.printNumber) m.fillNumber(d.bun1, d.bun2);
    m.fillCircles(d.yc);
    m.fillSaupText(d.saup);
    m.fillCounterpart(d.name, d.captain, d.add1, d.add2, d.uptae, d.jongmok);
    m.fillDate(d.date);
    m.fillCells(request.cells);
    money::Won total;
    for (int n = 1; n <= kLines && n <= d.lines.size(); ++n) {
        const InvoiceLineDraft& l = d.lines[n - 1];
        m.fillLine(n, Line{l.wol, l.il, l.product, l.gukuk, l.bigo, decimalText(l.su),
                           decimalText(l.dan), wonText(l.supply), wonText(l.vat)});
        // The mark follows the last of lines 1..3 with an item; a fourth item takes its place.
        if (!l.product.isEmpty()) m.belowEmpty = n < kLines ? BelowEmpty(n) : BelowEmpty::Hidden;
    }
    m.fillTotals(wonText(d.supply + d.vat), wonText(d.money), wonText(d.moneyCheck),
                 wonText(d.bill), wonText(d.uncollect));
    if (request.printMemo) m.pair(QStringLiteral("QRMemo1"), QStringLiteral("QRMemo2"), d.bigo);
    if (!request.printDate) m.blankDates();
    return m;
}

// Follows fromEntry(), but works out the digit boxes from the stored amounts and takes what to
// print from the settings instead of the form's ticks.
InvoicePrintModel InvoicePrintModel::fromStored(const InvoiceDraft& d, const PrintChoices& choices,
                                                const PrintSupplier& supplier) {
    InvoicePrintModel m(d.kind, supplier);
    if (choices.number) m.fillNumber(d.bun1, d.bun2);
    m.fillCircles(d.yc);
    m.fillSaupText(d.saup);
    m.fillCounterpart(d.name, d.captain, d.add1, d.add2, d.uptae, d.jongmok);
    m.fillDate(d.date);
    // Amounts are rounded to whole won before they are split into digits. The exempt form has one
    // amount, so supply and VAT are added first and rounded once.
    m.fillCells(d.kind == InvoiceKind::Tax
                    ? digitCells(wholeHalfToEven(d.supply), wholeHalfToEven(d.vat))
                    : digitCells(wholeHalfToEven(d.supply + d.vat)));
    for (int n = 1; n <= kLines && n <= d.lines.size(); ++n) {
        const InvoiceLineDraft& l = d.lines[n - 1];
        // A stored line's remark is not printed.
        m.fillLine(n, Line{l.wol, l.il, l.product, l.gukuk, QString(), decimalText(l.su),
                           decimalText(l.dan), wonText(l.supply), wonText(l.vat)});
        // Here a line counts even without a product name: two stored lines give AfterLine2, four
        // give Hidden, and none leaves the mark at its designed place.
        m.belowEmpty = n < kLines ? BelowEmpty(n) : BelowEmpty::Hidden;
    }
    m.fillTotals(wonText(d.supply + d.vat), wonText(d.money), wonText(d.moneyCheck),
                 wonText(d.bill), wonText(d.uncollect));
    if (choices.memo) m.pair(QStringLiteral("QRMemo1"), QStringLiteral("QRMemo2"), d.bigo);
    if (!choices.date) m.blankDates();
    return m;
}

InvoicePrintModel InvoicePrintModel::fromBatchRow(InvoiceKind kind, const BatchPrintRow& r,
                                                  const PrintChoices& choices,
                                                  const PrintSupplier& supplier) {
    InvoicePrintModel m(kind, supplier);
    if (choices.number) m.fillNumber(r.mark1, r.mark2);
    m.fillCircles(r.businessCode);
    m.fillSaupText(r.compCode);
    m.fillCounterpart(r.compName, r.ceo, r.add1, r.add2, r.type, r.classification);
    m.fillDate(r.date);
    const bool tax = kind == InvoiceKind::Tax;
    // An exempt row's amount is read from r.total, for the boxes here and for the item line below.
    m.fillCells(tax ? digitCells(wholeHalfToEven(r.supply), wholeHalfToEven(r.vat))
                    : digitCells(wholeHalfToEven(r.total)));
    Line line;  // 규격, 수량, 단가 and the remark stay empty
    // The line's month and day are cut from the row's date: "2024-05-17" gives "05" and "17".
    line.wol = r.date.mid(5, 2);
    line.il = r.date.mid(8, 2);
    line.product = r.summary;
    line.supply = wonText(tax ? r.supply : r.total);
    if (tax) line.vat = wonText(r.vat);
    m.fillLine(1, line);
    m.belowEmpty = BelowEmpty::AfterLine1;
    // An amount that is absent and one that is zero both print as an empty cell, the second
    // through wonText().
    auto opt = [](const std::optional<double>& v) { return v ? wonText(*v) : QString(); };
    m.fillTotals(wonText(r.total), opt(r.money), opt(r.moneyCheck), opt(r.bill), opt(r.uncollect));
    if (choices.memo) m.pair(QStringLiteral("QRMemo1"), QStringLiteral("QRMemo2"), r.remark);
    if (!choices.date) m.blankDates();
    return m;
}

// Seven names for each copy, fourteen in all; they must stay in step with the cells fillSupplier()
// writes.
QList<QString> InvoicePrintModel::supplierCells() {
    QList<QString> names;
    for (int c : {2, 1})
        for (const char* p :
             {"QRLabelNo{c}", "QRLabelCompany{c}_1", "QRLabelBoss{c}1", "QRLabelAddr{c}1",
              "QRLabelAddr{c}2", "QRLabelBiz{c}1", "QRLabelIem{c}1"})
            names << copyName(QString::fromLatin1(p), c);
    return names;
}

// Changes the model in place and nothing here undoes it, so a model that is also to be previewed
// in full must not be the one masked.
void InvoicePrintModel::applyPaperType(const QString& texpaper) {
    const bool preprinted = texpaper == QStringLiteral("나용지");
    const bool withSupplier = texpaper == QStringLiteral("다용지");
    if (!preprinted && !withSupplier) return;
    layoutShown = false;
    // The cells keep their text and turn white, so text() still returns the supplier's data after
    // masking.
    if (withSupplier)
        for (const QString& name : supplierCells()) cells_[name].colour = Qt::white;
}

}  // namespace invoices
