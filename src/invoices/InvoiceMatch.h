#pragma once
// A paper invoice set against what it covers. An invoice typed over (its total, its supply and
// VAT, its date), given another buyer, or whose deal or 할인 another clerk edited, moved or
// deleted no longer says what its goods are, and the 합계표 would carry its figures: the clerk
// is told after the save of such an invoice, new or edited, and again whenever it is opened; the
// lists mark it (offCoverColumn), so that it can be found once the notice is closed.

#include <QString>

#include "invoices/InvoiceStore.h"

namespace db {
class Transaction;
}

namespace invoices {

// What stored invoice `key` covers, set against it, read on tr: empty while they match, and for
// an invoice that covers nothing and never did (typed by hand); else the clerk's words naming
// what no longer matches and the way to mend it. Held against its goods lines less the 할인 it
// deducts:
//   its total, as a batch sums them;
//   on a 세금계산서 its VAT: the VAT of its 과세 lines and the 할인 deducted from them, none on
//     영세 goods, give or take the won that rounding line by line or the total at once makes;
//   its 작성일자, within the VAT quarter of the goods (of the 할인 where it deducts only that);
//   its buyer, the one customer of the goods and 할인: by business number where the customer has
//     one, else by the customer's name or any name the lines carried.
// An invoice that covered anything once (invoiceTied) and covers nothing now is told so.
QString coverMismatch(db::Transaction& tr, InvoiceKind kind, int key);

// Whether stored invoice `key` covers any deal line or 할인, read on tr.
bool coversAny(db::Transaction& tr, InvoiceKind kind, int key);

// Inside the write of a save, after its ties: keeps what the lists read of the invoice, that it
// covered deals once and whether it matched them at this save (`off`: the mismatch told).
void keepCoverCheck(db::Transaction& tr, InvoiceKind kind, int key, bool off);

// A column of the lists' statement over the invoices aliased `alias`: 1 for an invoice that no
// longer matches what it covers as the file can tell at once (told so at its last save, its
// total off the goods less the 할인 it covers, what it covers of more than one customer, or
// covering nothing though it did once), else 0 or null; named off_cover. One look-up of its
// ties by key per invoice that covered anything.
QString offCoverColumn(InvoiceKind kind, const QString& alias);

}  // namespace invoices
