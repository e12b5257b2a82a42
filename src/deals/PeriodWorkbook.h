#pragma once
// The period ledger's own workbooks, beside the grid as shown ("화면"):
//   상세: per header one row with its customer and employee, its first goods line, settlement
//         row or discount row, its amounts (거래액 and 결제액, one of them 0) and memo; each
//         further row of the header on a row of its own below, with the row's cells only;
//   적요: one row per header, as the list holds it;
//   거래: one row per goods line, settlement row or discount row, each with the header's date,
//         kind, customer, employee and memo; a header without rows is not listed.
// The title in A2 ("기간별 거래장", "거래장" for 적요), the period in A3, the captions in row 4
// and the data from row 5, in the order the list was loaded, whatever sorting or filtering the
// user has applied to the grid since. Codes are text cells (their leading zeros stay), amounts
// numbers.

#include <QString>
#include <functional>
#include <vector>

#include "deals/LedgerOutput.h"
#include "deals/LedgerWorkbook.h"
#include "deals/PeriodLedger.h"

namespace deals {

// Writes the workbook to path, whole or not at all. rows: periodOutput of the list for 상세 and
// 거래 (rows[i] belongs to list.headers[i]); 적요 reads the list alone and takes none. step is
// called once per header written. Throws std::runtime_error with a Korean message naming the
// file.
void writePeriodWorkbook(const QString& path, LedgerWorkbookKind kind, const QString& start,
                         const QString& end, const PeriodList& list,
                         const std::vector<LedgerOutputHeader>& rows,
                         const std::function<void()>& step = {});

}  // namespace deals
