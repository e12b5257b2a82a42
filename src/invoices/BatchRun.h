#pragma once
// The issue run of a batch of paper invoices, without its window: the waiting rows one after
// the other in their listed order, each numbered from its own month's counter, stored with its
// one summary line and the marks of exactly the deal headers listed with it, committed, and
// then (sales only) printed or previewed from the row as the grid shows it.
//
// A row's number stands once it is committed, and only then is it shown and printed: a row
// whose store fails keeps waiting without a number, prints nothing and is reported with its
// reason, and the run goes on with the next row. Between two rows the run asks whether to stop
// (the window lets its events through there); a row under way is finished first. A failure of
// the printing ends the run at that row; what was stored stays stored.

#include <QList>
#include <QString>
#include <functional>
#include <vector>

#include "common/data/InDoubt.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoiceStore.h"
#include "invoices/InvoicePrinter.h"

class QWidget;
class Tdbmdl_f;

namespace invoices {

// One row of a batch window: the cells as shown (and stored, and printed), the customer and the
// deal headers the listing gave it, its tick.
struct BatchIssueRow {
    BatchPrintRow cells;
    int cuNo = 0;
    QList<int> deals;
    bool chosen = true;
    // Its store whose commit reply was lost and could not be looked up: the next 발급 looks it
    // up before anything is written, and a stored one is issued with its stored number.
    data::InDoubt<SaveResult> doubt;

    bool issued() const { return !cells.mark2.isEmpty(); }
    bool waiting() const { return chosen && !issued(); }
};

// The rows of a listing, ticked, dated `date`, with 구분 `businessCode`.
std::vector<BatchIssueRow> batchRows(const std::vector<BatchCustomer>& customers,
                                     const QString& date, const QString& businessCode);

struct BatchRunResult {
    int issued = 0;
    bool stopped = false;  // 취소 came before every waiting row was reached
    struct Refusal {
        int row = -1;
        QString name;  // 상호 of the row
        QString message, details;
        bool inDoubt = false;  // the store may have landed: looked up by the next 발급
    };
    QList<Refusal> refused;  // rows whose store failed: still waiting, nothing printed
    QString failure;         // the printing failure that ended the run, if any
    QString failureDetails;
    // The rows refused, one line each, for the message after the run.
    QString refusalText() const;
    bool anyInDoubt() const;
};

class BatchRun {
  public:
    BatchRun(Tdbmdl_f& dm, InvoiceKind kind, BatchSide side) : dm_(dm), kind_(kind), side_(side) {}

    // The draft the store writes for a row: one item line of the row's date and 품명, its
    // amounts (an exempt row: its total), the payment cells (empty as 0), and the deals.
    InvoiceDraft draftOf(const BatchIssueRow& row) const;

    // Issues the waiting rows in order. `stop` is asked before every row; `rowDone` is told each
    // row the run has written (issued or refused), so that the window repaints it. Sales rows
    // are printed (`preview`: shown first) through the installed invoice printer.
    BatchRunResult run(std::vector<BatchIssueRow>& rows, bool preview,
                       const std::function<bool()>& stop, const std::function<void(int)>& rowDone,
                       QWidget* parent) const;

  private:
    Tdbmdl_f& dm_;
    InvoiceKind kind_;
    BatchSide side_;
};

}  // namespace invoices
