#pragma once
// The rows the ledgers' workbooks and printed pages are made of: the headers of the period, each
// expanded into its goods lines, settlement rows or discount rows; in the customer ledger oldest
// first, every row with the customer's balance right after it, in the period ledger in the order
// of its list.
//
// The rows of all headers are read in two statements (goods lines, money rows) for the period,
// not one statement per header: a ledger of ten years holds thousands of headers, a month of the
// period ledger hundreds.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "common/deal/DealKind.h"
#include "deals/CustomerLedger.h"

class Tdbmdl_f;

namespace deals {

struct PeriodList;

// One row inside a header: a goods line, a settlement row or a discount row.
struct LedgerOutputRow {
    deal::Part part = deal::Part::Goods;
    // Goods lines: the product group (empty when the product or its group is gone) and the
    // product as the line holds it.
    QString pb_code, pb_name;
    QString code, name, gukuk, danwi;  // settlement rows: book code and name in code and name
    double su = 0, dan = 0, gum = 0, vat = 0;
    double sum = 0;  // ch_salesum of a goods line, su_won of a money row
    QString word;    // discount rows: 에누리, 장려금, 지원금, or empty for any other code
    double balance = 0;  // the customer's balance right after this row
};

// A header of the period with its rows, in row-number order. A header whose rows were deleted
// has none; its own fields still stand.
struct LedgerOutputHeader {
    LedgerHeader header;
    double balanceBefore = 0;  // the customer's balance right before this header
    std::vector<LedgerOutputRow> rows;
};

// The balance before a header: its balance after, less its own movement.
double balanceBefore(const LedgerHeader& h);

// The headers dated from start to end (text comparisons, both bounds included), oldest first,
// each with its rows. oldestFirst: the ledger's headers (Ledger::all); step is called once per
// header walked, skipped ones included, so a progress window can count all of them.
std::vector<LedgerOutputHeader> ledgerOutput(Tdbmdl_f* dm, int cu_no,
                                             const std::vector<LedgerHeader>& oldestFirst,
                                             const QString& start, const QString& end,
                                             const std::function<void()>& step = {});

// The period ledger's headers in the order of its list (PeriodList::headers, as loaded), each
// with its rows: out[i] belongs to list.headers[i] and list.parties[i]. The rows of all headers
// dated start..end (text comparisons, both bounds included) are read in the same two statements
// as the customer ledger's. The balances stay 0: the list holds every customer. step is called
// once per header.
std::vector<LedgerOutputHeader> periodOutput(Tdbmdl_f* dm, const PeriodList& list,
                                             const QString& start, const QString& end,
                                             const std::function<void()>& step = {});

// What the user asks of a ledger: a workbook (엑셀) or a print (출력).
enum class LedgerOutputAction { Workbook, Print };

// The reason the output may not be made now, or empty, checked in this order: the report
// right; in the customer ledger a chosen customer (cu_cl "yes"; the period ledger passes none);
// rows listed. The texts name the action and, in the customer ledger, the customer.
QString ledgerOutputRefusal(LedgerOutputAction action, const QString& permission_report,
                            const std::optional<QString>& cu_cl, int listed);

}  // namespace deals
