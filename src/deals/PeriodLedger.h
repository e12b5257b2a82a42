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
#include <algorithm>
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
    int headers = 0;  // every header of the period, of any kind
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
    // The totals of the same headers, counted and summed by the database: the list may not
    // have been read whole.
    PeriodTotals totals(const QString& start, const QString& end, const TProgramState& st) const;
    // The date of a header, empty when there is none of that number.
    QString dateOf(int cs_no) const;

  private:
    Tdbmdl_f* dm_;
};

// The same list read a page at a time, in list order: each page starts after the last header
// read (by date and number), so that a page costs the same at the end of ten years as at the
// start, and a header saved meanwhile is read where it belongs when its page comes. The texts
// that repeat from header to header (dates, customers, employees, summaries) are kept once.
class PeriodPager {
  public:
    PeriodPager(Tdbmdl_f* dm, QString start, QString end, const TProgramState& st, int pageRows);
    ~PeriodPager();
    PeriodPager(const PeriodPager&) = delete;
    PeriodPager& operator=(const PeriodPager&) = delete;

    // Appends the next page to the list's headers and parties (the totals are not touched) and
    // returns how many came; atEnd() once the last header is read.
    int next(PeriodList& list);
    bool atEnd() const { return atEnd_; }
    // True when the header of this number and date stands among the headers read so far: the
    // last one read lies at or after it in list order.
    bool passed(const QString& date, int cs_no) const;
    int pageRows() const { return pageRows_; }
    // The size of the pages from the next one on.
    void setPageRows(int rows) { pageRows_ = std::max(1, rows); }

  private:
    struct Texts;
    Tdbmdl_f* dm_;
    QString start_, end_;
    bool ownOnly_ = false;
    int da_no_ = 0;
    int pageRows_;
    QString lastDate_;
    int lastNo_ = 0;
    bool started_ = false, atEnd_ = false;
    Texts* texts_;
};

}  // namespace deals
