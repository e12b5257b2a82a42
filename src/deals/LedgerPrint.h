#pragma once
// The banded prints of both ledgers, laid out from what the ledger already holds (no widgets):
//   customer ledger  상세: per header its goods lines, settlement or discount rows, the header's
//                         date, kind, amounts and balance on the first line, kind totals;
//                    적요: one line per header as the ledger grid lists it;
//                    거래: one line per row inside a header, each with the balance after it;
//   period ledger    상세: per day its headers, each with its rows under it, "일 계" per day;
//                    적요: one line per header as the deal list holds it.
// Every print has the title with its emblem, the period line and the column captions at the top
// of each page, the business name and "n / m 쪽" at the foot, and "조회 기간 계" at the end. The
// totals are counted anew on every layout, so a preview laid out again never doubles them.

#include <QPageLayout>
#include <QString>
#include <array>
#include <vector>

#include "deals/LedgerOutput.h"
#include "deals/PeriodLedger.h"
#include "platform/print/PrintEngine.h"

class Tdbmdl_f;

namespace deals {

// What the prints take from the settings row.
struct LedgerPrintSettings {
    QString top, left;        // ki_top, ki_left: millimetres as text
    QString sosuSu, sosuDan;  // ki_sosu_su, ki_sosu_dan: the places of quantities, unit prices
    QString myName;           // my_name, at the foot of every page
};
LedgerPrintSettings readLedgerPrintSettings(Tdbmdl_f* dm);

// A4 of the orientation with 10 mm margins, the top and left ones from ki_top and ki_left when
// they hold a number of millimetres (0 to 100).
QPageLayout ledgerPageLayout(QPageLayout::Orientation orientation, const LedgerPrintSettings& s);

// A quantity or unit price in the mask of its setting: "0" to "3" give "#,##0" to "#,##0.000";
// any other setting prints the number without a mask.
QString maskedNumber(double v, const QString& setting);
// An amount as "#,##0".
QString wonText(double v);

// The eight totals of a summary, in the totals order of the deal kinds (A D E G B C F H), as the
// ledgers' totals grids hold them.
using KindSums = std::array<double, 8>;

// The page top of the customer ledger's prints.
struct CustomerPrintTitle {
    QString nick, tel1, tel2, fax, mobile;
    QString start, end;
};

// A line of the customer ledger grid, as the summary print takes it.
struct LedgerGridLine {
    QString date, gubun, jukyo, memo;
    QString deal, pay;  // 거래액 and 결제액 as the grid shows them: empty where they do not apply
    double balance = 0;
};
// The grid's lines from the headers it lists, in the order it lists them.
std::vector<LedgerGridLine> ledgerGridLines(const std::vector<LedgerHeader>& shown);

print::PrintedDocument customerDetailPrint(const std::vector<LedgerOutputHeader>& headers,
                                           const CustomerPrintTitle& title,
                                           const LedgerPrintSettings& s, const QPageLayout& page);
print::PrintedDocument customerSummaryPrint(const std::vector<LedgerGridLine>& lines,
                                            const KindSums& period, const CustomerPrintTitle& title,
                                            const LedgerPrintSettings& s, const QPageLayout& page);
print::PrintedDocument customerLinesPrint(const std::vector<LedgerOutputHeader>& headers,
                                          const KindSums& period, const CustomerPrintTitle& title,
                                          const LedgerPrintSettings& s, const QPageLayout& page);

// The period ledger's prints. rows: periodOutput of the list, rows[i] for list.headers[i]; a
// header without rows is left out of the detail print and its totals.
print::PrintedDocument periodDetailPrint(const PeriodList& list,
                                         const std::vector<LedgerOutputHeader>& rows,
                                         const QString& start, const QString& end,
                                         const LedgerPrintSettings& s, const QPageLayout& page);
print::PrintedDocument periodSummaryPrint(const PeriodList& list, const QString& start,
                                          const QString& end, const LedgerPrintSettings& s,
                                          const QPageLayout& page);

}  // namespace deals
