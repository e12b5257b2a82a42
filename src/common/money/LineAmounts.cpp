#include "common/money/LineAmounts.h"

namespace money {

LineAmounts lineAmounts(Decimal3 quantity, Decimal3 price, QChar vatKind) {
    const Won amount = roundedProduct(quantity, price);
    if (vatKind == u'I') {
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
