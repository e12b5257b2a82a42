#pragma once
// The customer ledger's own workbooks, beside the grid as shown ("화면"):
//   상세: one row per goods line, settlement row or discount row, the header's date and kind,
//         amounts, balance and memo on its first row only;
//   적요: one row per header, as the ledger grid shows it;
//   거래: one row per goods line, settlement row or discount row, each with the running balance.
// Each has the title "거래장" in A2, the period in A3, the customer in A4, the captions in row 5
// and the data from row 6. Codes are text cells (their leading zeros stay), amounts numbers.

#include <QString>
#include <vector>

#include "deals/LedgerOutput.h"

namespace deals {

enum class LedgerWorkbookKind { Detail, Summary, Lines };  // 상세, 적요, 거래

// The word of a kind, as its menu item and the proposed file name show it.
QString ledgerWorkbookWord(LedgerWorkbookKind kind);

struct LedgerWorkbookTitle {
    QString start, end;        // the period as the window's date boxes give it
    QString cu_code, cu_nick;  // the chosen customer
};

// Writes the workbook to path, whole or not at all. Throws std::runtime_error with a Korean
// message naming the file.
void writeLedgerWorkbook(const QString& path, LedgerWorkbookKind kind,
                         const LedgerWorkbookTitle& title,
                         const std::vector<LedgerOutputHeader>& headers);

}  // namespace deals
