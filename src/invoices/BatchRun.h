#pragma once
// The issue run of a batch of paper invoices, without its window: the waiting rows one after
// the other in their listed order, each numbered from its own month's counter, stored with its
// one summary line and the marks of exactly the deal headers listed with it, committed, and
// then (sales only) printed or previewed from the row as the grid shows it.
//
// A row's number stands once it is committed, and only then is it shown and printed: a row
// whose store fails keeps waiting without a number, prints nothing and is reported with its
// reason, and the run goes on with the next row. A row whose earlier store was not known is
// looked up first: found stored, it is issued under that store's number and as that store
// wrote it, whatever was typed into it since. Between two rows the run asks whether to stop
// (the window lets its events through there); a row under way is finished first. A failure of
// the printing ends the run at that row; what was stored stays stored.

#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "common/data/InDoubt.h"
#include "common/deal/InvoiceCover.h"
#include "invoices/BatchSelection.h"
#include "invoices/InvoicePrinter.h"
#include "invoices/InvoiceStore.h"

class QWidget;
class Tdbmdl_f;

namespace invoices {

// One row of a batch window: the cells as shown (and stored, and printed), the customer and the
// deal headers the listing gave it, its tick.
struct BatchIssueRow {
    BatchPrintRow cells;
    int cuNo = 0;
    // What the invoice covers as listed (BatchCustomer), tied to it as stored.
    deal::CoverRequest cover;
    bool chosen = true;
    // Its store whose commit reply was lost and could not be looked up: the next 발급 looks it
    // up before anything is written, and a stored one is issued with its stored number. Shared
    // with the doubts kept by deal (BatchDoubts), so that a later listing's row of the same deals
    // looks up the same save.
    std::shared_ptr<data::InDoubt<SaveResult>> doubt =
        std::make_shared<data::InDoubt<SaveResult>>();

    bool issued() const { return !cells.mark2.isEmpty(); }
    bool waiting() const { return chosen && !issued(); }
};

// The rows of a listing, ticked, dated `date`, with 구분 `businessCode`.
std::vector<BatchIssueRow> batchRows(const std::vector<BatchCustomer>& customers,
                                     const QString& date, const QString& businessCode);

// Puts into the cells what the stored draft holds of them (the cells BatchRun::draftOf reads):
// a row whose earlier store turns out stored shows, and prints, the invoice as it was stored.
// An empty payment cell stays empty where 0 was stored.
void takeStoredCells(BatchPrintRow& cells, const InvoiceDraft& stored);

// A batch store kept in doubt that a look-up before a new list found stored: its deals are
// invoiced, and the list no longer offers them.
struct BatchFoundStored {
    QString number;  // "YYMM-NNNN"
    QString name;    // 상호
    bool sales = true;
};

// The clerk's words for those: which invoices were stored after all, that their deals are not
// issued again, and, for sales, that their paper was not printed and where to print it.
QString foundStoredText(InvoiceKind kind, const QList<BatchFoundStored>& found);

// The batch stores not known to be stored, kept by deal header for as long as the program runs:
// a new 조회, a changed period or side, or the window closed and opened again makes new rows,
// and a row of a deal whose earlier store is in doubt takes that doubt again, so that its next
// 발급 looks the earlier store up first and never stores a second invoice for the deal. One set
// per kind of invoice: a tax and an exempt invoice of one deal are two invoices.
class BatchDoubts {
  public:
    static BatchDoubts& of(InvoiceKind kind);
    // Keeps the row's doubt under each of its deals while it is pending; forgets it once settled.
    void keep(const BatchIssueRow& row);
    // Gives each row the pending doubt kept for one of its deals, if any; the window's thread,
    // between runs.
    void attachTo(std::vector<BatchIssueRow>& rows);
    // Looks up the stores kept in doubt but those that the rows shown hold (their own 발급
    // looks them up): before a new list is read, and again once its rows have taken the doubts
    // of their deals (a row of the old list whose deals the new one leaves out holds its doubt
    // no longer). One found stored or not stored is forgotten; those found stored are returned,
    // for the clerk is to be told of them: their deals are not offered again, and their paper
    // has not been printed.
    QList<BatchFoundStored> settleNotShown(Tdbmdl_f& dm, const std::vector<BatchIssueRow>& shown);
    // How many stores are kept in doubt.
    int pending() const;

  private:
    mutable std::mutex mutex_;
    std::map<int, std::shared_ptr<data::InDoubt<SaveResult>>> byDeal_;
};

struct BatchRunResult {
    int issued = 0;        // with those of storedBefore
    bool stopped = false;  // 취소 came before every waiting row was reached
    struct Refusal {
        int row = -1;
        QString name;  // 상호 of the row
        QString message, details;
        bool inDoubt = false;  // the store may have landed: looked up by the next 발급
    };
    QList<Refusal>
        refused;  // rows whose store failed or is not known: still waiting, nothing printed
    // Rows whose earlier store, in doubt, was found stored though their cells were changed
    // since: issued under the stored number, their cells put back as stored (and so printed);
    // the change is not on the invoice.
    struct StoredBefore {
        int row = -1;
        QString name;    // 상호
        QString number;  // "YYMM-NNNN"
    };
    QList<StoredBefore> storedBefore;
    QString failure;  // the printing failure that ended the run, if any
    QString failureDetails;
    // The rows refused, one line each with its reason, for the message after the run: those
    // whose store failed (inDoubt false), or those whose store is not known (inDoubt true).
    QString refusalText(bool inDoubt = false) const;
    // The message on the rows of storedBefore; empty when there are none.
    QString storedBeforeText(InvoiceKind kind) const;
    int refusedCount(bool inDoubt) const;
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
