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
//   its 작성일자, within the calendar quarter of the goods (of the 할인 where it deducts only
//     that), the VAT period of the 합계표;
//   its buyer, the one customer of the goods and 할인: by business number where the customer has
//     one, else by the customer's name or any name the lines carried.
// An invoice that covers nothing though a deal path took its ties away (its invoice_match row,
// db/49-invoice-match.sql) is told so.
QString coverMismatch(db::Transaction& tr, InvoiceKind kind, int key);

// Whether stored invoice `key` covers any deal line or 할인, read on tr.
bool coversAny(db::Transaction& tr, InvoiceKind kind, int key);

// Inside the write of a save: keeps what the lists read of the invoice, whether this save found
// it off what it covers (`off`: the mismatch told). An invoice that matches keeps no row.
void keepCoverCheck(db::Transaction& tr, InvoiceKind kind, int key, bool off);

// A column of the lists' statement over the invoices aliased `alias`: 1 for an invoice that no
// longer matches what it covers as the file can tell at once (told so at its last save, or,
// since a deal path took ties of it away, covering nothing, a total off the goods less the
// 할인 it covers, or what it covers of more than one customer), else 0 or null; named
// off_cover.
QString offCoverColumn(InvoiceKind kind, const QString& alias);

}  // namespace invoices
