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

// The amount of a line of an exempt invoice (계산서): quantity x price rounded half to even to
// whole won (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), as the exempt forms have always stored it.
Won exemptLineAmount(Decimal3 quantity, Decimal3 price);

// quantity x price unrounded, as the double nearest the exact product (taken exactly, in
// millionths): the supply of a line of an electronic exempt invoice, or of a zero-rated one,
// which keeps its fraction (1.5 x 333 gives 499.5, 2.5 x 101 gives 252.5, -1.5 x 333 gives
// -499.5).
double unroundedLineAmount(Decimal3 quantity, Decimal3 price);

// The VAT of a typed supply on an electronic tax invoice: a tenth of it, rounded half away from
// zero, whatever the VAT mode (12,345 gives 1,235; -12,345 gives -1,235; 499.5 gives 50). The
// supply itself stays as typed. Throws RangeError beyond 2^53 or for no number.
Won vatOfTypedSupply(double supply);

// The header amounts an invoice stores from its summed supply and VAT as the form holds them:
// each rounded half to even to whole won, and the total their sum, so that a stored total always
// equals supply + VAT. An exempt invoice passes its one amount as supply and 0 as VAT. Throws
// RangeError for a value beyond 2^53 or no number.
LineAmounts invoiceHeaderAmounts(double supply, double vat);

// The amount of a batch invoice: a customer's goods lines of the period less, when asked, his
// discounts, as summed from the file, rounded half to even to whole won. Throws RangeError as
// invoiceHeaderAmounts does.
Won batchInvoiceTotal(double goods, double discounts);

// A taxable batch total split into supply and VAT: supply = total x 10 / 11 rounded half away
// from zero, VAT the rest, so that a negative total (returns, discounts) is the positive one
// with the signs turned: 110,000 gives 100,000 + 10,000; 10 gives 9 + 1; -110 gives -100 - 10.
LineAmounts splitTaxableTotal(Won total);

}  // namespace money
