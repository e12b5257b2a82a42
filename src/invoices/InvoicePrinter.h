#pragma once
// How an invoice entry form hands a finished sales invoice to its print form: the form fills a
// request from what it shows (not from the stored rows) and the printer prints it at once or
// shows its preview, as se_taxpreview says. The statutory print forms install their printer;
// until one is installed the requests are kept and the user is told that nothing was printed;
// tests install a recording printer of their own.

#include <QList>
#include <QWidget>

#include "invoices/DigitCells.h"
#include "invoices/InvoiceStore.h"

namespace invoices {

struct InvoicePrintRequest {
    InvoiceDraft invoice;  // as the form shows it, with the number saved
    DigitCells cells;      // the boxes as they stand on the form
    bool preview = true;   // se_taxpreview other than "바로인쇄"
    bool printDate = true, printNumber = true, printMemo = true;
};

class InvoicePrinter {
  public:
    virtual ~InvoicePrinter() = default;
    // Prints or previews; returns when the preview is closed.
    virtual void print(const InvoicePrintRequest& request, QWidget* parent) = 0;
};

// Keeps every request.
class RecordingInvoicePrinter : public InvoicePrinter {
  public:
    QList<InvoicePrintRequest> requests;
    void print(const InvoicePrintRequest& request, QWidget*) override { requests << request; }
};

// The printer the forms use; never null.
InvoicePrinter& invoicePrinter();
// Installs a printer (null: the recording one again); returns the one it replaces.
InvoicePrinter* setInvoicePrinter(InvoicePrinter* printer);

}  // namespace invoices
