#pragma once
// The amounts of one goods line, the same for deals, estimates, orders and invoices.

#include <QChar>

#include "platform/money/Decimal3.h"
#include "platform/money/Won.h"

namespace money {

struct LineAmounts {
    Won supply;
    Won vat;
    Won total;
    friend bool operator==(const LineAmounts&, const LineAmounts&) = default;
};

// The supply, VAT and total of quantity x price under a VAT kind:
//   'I' VAT included:  total = R(q x p), supply = R(total x 10 / 11), VAT = total - supply
//   'O' VAT separate:  supply = R(q x p), VAT = R(supply / 10), total = supply + VAT
//   others ('N' exempt, 'Z' zero-rated, 'E' none): supply = total = R(q x p), VAT 0
// R rounds half away from zero to whole won, and every step is exact, so a return (a negative
// quantity) is the sale with every sign turned.
LineAmounts lineAmounts(Decimal3 quantity, Decimal3 price, QChar vatKind);

}  // namespace money
