#pragma once
// The ledgers' statement of the chosen deal ("건별 거래명세서") and the rights their statement
// and invoice entries ask, without the windows. Both ledgers hold their loaded headers as
// LedgerHeader and the chosen one in LedgerSelection; the header printed is found there, not in
// the grid's rows.

#include <QString>
#include <vector>

#include "common/deal/InvoiceOpenRequest.h"
#include "deals/CustomerLedger.h"
#include "deals/LedgerSelection.h"

class QWidget;
class Tdbmdl_f;
struct TProgramState;

namespace deals {

// The header whose statement "건별" prints: for a header of a group (a goods header with its
// settlement and discount), the group's goods header of any goods kind (A, B, C, D) among the
// loaded headers; a group without one, and a header of no group, prints the chosen header.
// 0 when nothing is chosen.
int statementTarget(const std::vector<LedgerHeader>& loaded, const LedgerSelection& chosen);

// The statement and invoice entries of both ledgers' title bars that ask a right.
enum class LedgerAction {
    SingleStatement,     // 건별 거래명세서
    SelectionStatement,  // 선택 거래명세서
    BatchStatement,      // 일괄 거래명세서
    ChosenInvoice,       // the four "선택된 거래 발급" entries
    BatchInvoice,        // the four "일괄 발급" entries
};
// How a refused right is told: an error box or an information box.
enum class RefusalBox { None, Error, Information };
// The entry right (permission_ins) is asked by every statement and invoice entry. The single
// and the selection statement refuse with an error box, the others with an information box.
RefusalBox refusal(LedgerAction action, const TProgramState& st);
QString noRightMessage();
QString noHeaderChosenMessage();

// The statement of the chosen deal: prints or previews the target's statement, then marks it
// issued; the target's row in `loaded` shows the mark at once. Tells the user why nothing went
// out (no right, nothing chosen, no statement form set, no printer) and when the mark failed.
// caller: "DealManagement" or "PeriodManagement". True when the statement went out.
bool printChosenStatement(std::vector<LedgerHeader>& loaded, const LedgerSelection& chosen,
                          const QString& caller, QWidget* parent);

// A customer's block as the invoice forms print it; empty for a customer not found.
deal::CustomerBlock customerBlockOf(Tdbmdl_f* dm, int cuNo);

// The invoice request of a ledger: the customer block given (the customer panel, or the chosen
// header's customer), and with a chosen header the group's goods header (statementTarget) with
// its goods lines as the ledger's detail reads them; its date and kind decide the side.
invoice::InvoiceOpenRequest ledgerInvoiceRequest(Tdbmdl_f* dm,
                                                 const std::vector<LedgerHeader>& loaded,
                                                 const LedgerSelection& chosen, int cuNo,
                                                 const deal::CustomerBlock& customer);

}  // namespace deals
