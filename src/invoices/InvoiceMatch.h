#pragma once
// A paper invoice set against what it covers. An invoice typed over, given another buyer, or
// whose deal another clerk edited or deleted no longer says what its goods are, and the 합계표
// would carry its figures: the clerk is told after the save of such an edit, and again whenever
// the invoice is opened, so that it can be found once the notice is closed.

#include <QString>

#include "invoices/InvoiceStore.h"

namespace db {
class Transaction;
}

namespace invoices {

// What stored invoice `key` covers, set against its total and its buyer, read on tr: empty while
// they match, and for an invoice that covers nothing and did not when its edit was loaded
// (`coveredBefore`); else the clerk's words naming what no longer matches and the way to mend
// it. Its total is held against its goods lines less the 할인 it deducts, as a batch sums them;
// its buyer against the customer of those lines, by business number where the customer has
// one, else by name.
QString coverMismatch(db::Transaction& tr, InvoiceKind kind, int key, bool coveredBefore);

// Whether stored invoice `key` covers any deal line or 할인, read on tr.
bool coversAny(db::Transaction& tr, InvoiceKind kind, int key);

}  // namespace invoices
