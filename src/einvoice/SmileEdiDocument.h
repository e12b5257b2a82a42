#pragma once
// The SmileEDI tax invoice tag text: "<TaxInvoice>" CR LF, then <TaxInvoice.Name>value
// </TaxInvoice.Name> elements without blanks between them (CR LF after Pubtype and Doctype only),
// then "</TaxInvoice>". Values go in as typed ("<", ">" and "&" included); a value that holds an
// element tag itself is refused, since it would add elements of its own.

#include <QByteArray>

#include "einvoice/BatchInvoice.h"
#include "einvoice/ElectronicInvoice.h"

namespace einvoice {

struct SmileEdiDocument {
    QByteArray text;       // in the Korean code page
    QByteArray direction;  // "N" (sale) or "R" (purchase)
};

// compnum: the own business number without "-"; userid: the SmileEDI user id (both as signed in).
// Throws DocumentError for what cannot be sent (no 매출/매입, a value the code page cannot hold
// or holding a tag, an amount beyond 2^53).
SmileEdiDocument smileEdiDocument(const ElectronicInvoice& inv, const QString& compnum,
                                  const QString& userid);

// The same text for one row of a batch: the counterparty always a company with the row's values,
// one item line (date, name and the amounts in the general format), a payment element empty when
// its cell holds no value, Businesstype left out when 구분 is neither 영수 nor 청구.
SmileEdiDocument smileEdiBatchDocument(const BatchInvoice& inv, const QString& compnum,
                                       const QString& userid);

}  // namespace einvoice
