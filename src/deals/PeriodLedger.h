#pragma once
// The period ledger without its window: every deal header of all customers dated within a
// period, oldest first, with the customer and employee each names, and the count and the sum of
// the listed headers per deal kind. A user who may see only his own deals gets only the headers
// of which he is the employee.
//
// The headers are kept as LedgerHeader, so that the chosen one is found again by its number
// after a refresh (LedgerSelection) exactly as in the customer ledger; the customer and employee
// of each stand beside it at the same place.

#include <QChar>
#include <QString>
#include <array>
#include <vector>

#include "deals/CustomerLedger.h"

class Tdbmdl_f;
struct TProgramState;

namespace deals {

// Who a header of the period ledger belongs to.
struct PeriodParty {
    int cu_no = 0, da_no = 0;
    QString cucode, cunick, dacode, daname;
};

// The totals grid: row 건수 계 counts, row 금액 계 sums; columns in the totals order of the deal
// kinds (A D E G B C F H). A header of any other kind is counted nowhere.
struct PeriodTotals {
    std::array<int, 8> counts{};
    std::array<double, 8> sums{};
    int count(QChar kind) const;
    double sum(QChar kind) const;
};
// The labels of the two rows, in order.
const std::array<QString, 2>& periodTotalsLabels();

PeriodTotals periodTotalsOf(const std::vector<LedgerHeader>& headers);

struct PeriodList {
    std::vector<LedgerHeader> headers;  // oldest first, in (cs_date, cs_no) order
    std::vector<PeriodParty> parties;   // parties[i] belongs to headers[i]
    PeriodTotals totals;
};

class PeriodLedger {
  public:
    explicit PeriodLedger(Tdbmdl_f* dm) : dm_(dm) {}

    // The headers dated start..end, both included, compared as "yyyy-mm-dd" texts; with
    // permission_view "N" only those whose employee is the signed-in one (log_da_no).
    PeriodList read(const QString& start, const QString& end, const TProgramState& st) const;

  private:
    Tdbmdl_f* dm_;
};

}  // namespace deals
