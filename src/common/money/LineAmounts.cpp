/*
 * Turns quantities, prices and summed amounts into whole won. In each set of three amounts one is
 * got from the others by adding or subtracting, so supply plus VAT equals the total exactly. Which
 * rounding applies depends on the use: exempt amounts and invoice headers go half to even, the VAT
 * of a typed supply and the split of a batch total half away from zero.
 */
#include "common/money/LineAmounts.h"

namespace money {

LineAmounts lineAmounts(Decimal3 quantity, Decimal3 price, QChar vatKind) {
    const Won amount = roundedProduct(quantity, price);
    if (vatKind == u'I') {
        // 1,000 with VAT included gives 10,000 / 11 = 909 as supply, and the subtraction below
        // leaves 91 as VAT.
        const Won supply = amount.mulDiv(10, 11);
        return {supply, amount - supply, amount};
    }
    if (vatKind == u'O') {
        const Won vat = amount.mulDiv(1, 10);
        return {amount, vat, amount + vat};
    }
    return {amount, Won(), amount};
}

Won exemptLineAmount(Decimal3 quantity, Decimal3 price) {
    return roundedProduct(quantity, price, Rounding::HalfToEven);
}

double unroundedLineAmount(Decimal3 quantity, Decimal3 price) {
    // Thousandths times thousandths are millionths; the cast comes before the multiplication, so
    // the product is not cut to 64 bits.
    const __int128 millionths = __int128(quantity.thousandths()) * price.thousandths();
    const bool negative = millionths < 0;
    unsigned __int128 m = negative ? -millionths : millionths;
    // Padding keeps the leading zeros: 1.5 x 0.007 is 10,500 millionths and must read .010500, not
    // .10500.
    const QString fraction = QString::number(qulonglong(m % 1000000)).rightJustified(6, u'0');
    m /= 1000000;
    // The whole part in decimal digits: it may pass 64 bits for two large factors.
    QString whole;
    // The body runs at least once, so a product below one still gets a 0 before its point.
    do {
        whole.prepend(QChar(u'0' + int(m % 10)));
        m /= 10;
    } while (m > 0);
    // The text read back gives the double nearest to the exact decimal.
    const double v = (whole + u'.' + fraction).toDouble();
    return negative ? -v : v;
}

Won vatOfTypedSupply(double supply) {
    return Won::fromDouble(supply / 10, Rounding::HalfAwayFromZero);
}

LineAmounts invoiceHeaderAmounts(double supply, double vat) {
    const Won s = Won::fromDouble(supply, Rounding::HalfToEven);
    const Won v = Won::fromDouble(vat, Rounding::HalfToEven);
    return {s, v, s + v};
}

Won batchInvoiceTotal(double goods, double discounts) {
    return Won::fromDouble(goods - discounts, Rounding::HalfToEven);
}

LineAmounts splitTaxableTotal(Won total) {
    const Won supply = total.mulDiv(10, 11, Rounding::HalfAwayFromZero);
    return {supply, total - supply, total};
}

}  // namespace money
