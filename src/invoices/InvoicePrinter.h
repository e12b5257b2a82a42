#pragma once
// How an invoice entry form hands a finished sales invoice to its print form: the form fills a
// request from what it shows (not from the stored rows) and the printer prints it at once or
// shows its preview, as se_taxpreview says. The statutory print forms install their printer;
// until one is installed the requests are kept and the user is told that nothing was printed;
// tests install a recording printer of their own.

#include <QList>
#include <QWidget>
#include <optional>

#include "invoices/DigitCells.h"
#include "invoices/InvoiceStore.h"

namespace invoices {

struct InvoicePrintRequest {
    InvoiceDraft invoice;  // as the form shows it, with the number saved
    DigitCells cells;      // the boxes as they stand on the form
    bool preview = true;   // se_taxpreview other than "바로인쇄"
    bool printDate = true, printNumber = true, printMemo = true;
};

// A row of the batch issue as its grid shows it; a null amount of the payment columns is empty.
struct BatchPrintRow {
    QString mark1, mark2;  // the number, "YYMM" and "NNNN"
    QString businessCode;  // 구분: "영수" or "청구"
    QString compCode;      // "NNN-NN-NNNNN"
    QString compName, ceo, add1, add2, type, classification;
    QString date;                           // "yyyy-mm-dd"
    QString summary;                        // 품명: the one item line
    double supply = 0, vat = 0, total = 0;  // an exempt row has its amount in supply and total
    std::optional<double> money, moneyCheck, bill, uncollect;
    QString remark;
};

// A row of the batch issue to print on its own, from the grid's cells and not from the stored
// rows.
struct BatchPrintRequest {
    InvoiceKind kind = InvoiceKind::Tax;
    BatchPrintRow row;
    bool preview = true;  // 미리보기; else 바로인쇄
    // The batch run the row belongs to (0: none): a printer may read the print settings once a
    // run rather than once a row.
    int run = 0;
};

class InvoicePrinter {
  public:
    virtual ~InvoicePrinter() = default;
    // Prints or previews; returns when the preview is closed.
    virtual void print(const InvoicePrintRequest& request, QWidget* parent) = 0;
    // The same for one row of the batch issue; false when nothing went out (the user has been
    // told why), which ends the batch's run.
    virtual bool printBatch(const BatchPrintRequest& request, QWidget* parent) = 0;
};

// Keeps every request.
class RecordingInvoicePrinter : public InvoicePrinter {
  public:
    QList<InvoicePrintRequest> requests;
    QList<BatchPrintRequest> batchRequests;
    void print(const InvoicePrintRequest& request, QWidget*) override { requests << request; }
    bool printBatch(const BatchPrintRequest& request, QWidget*) override {
        batchRequests << request;
        return true;
    }
};

// The printer the forms use; never null.
InvoicePrinter& invoicePrinter();
// Installs a printer (null: the recording one again); returns the one it replaces.
InvoicePrinter* setInvoicePrinter(InvoicePrinter* printer);

}  // namespace invoices
