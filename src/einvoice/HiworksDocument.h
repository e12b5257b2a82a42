#pragma once
// The Hiworks HiworksBillData document: the declaration, then the root with its children in a
// fixed order, no blanks or line breaks, every element with a start and an end tag. Only the four
// names s_name, r_name, subject and form are wrapped in CDATA and keep their text as typed (a
// "]]>" splits the section in two); every other value has its "&" and "<" written as "&amp;" and
// "&lt;", so no legal name or address is refused for its characters.

#include <QByteArray>

#include "einvoice/BatchInvoice.h"
#include "einvoice/ElectronicInvoice.h"

namespace einvoice {

// The document in the Korean code page. Throws DocumentError for what cannot be sent.
QByteArray hiworksDocument(const ElectronicInvoice& inv);

// The same document for one row of a batch: exactly one account line carrying the row's totals,
// both sub-business numbers written (exempt too), a payment element empty when its cell holds
// no value, the contact name falling back to the representative.
QByteArray hiworksBatchDocument(const BatchInvoice& inv);

// True when the reply reports the invoice registered: "0000" anywhere in it.
bool hiworksAccepted(const QString& reply);

}  // namespace einvoice
