#pragma once
// How a window opens a paper or electronic invoice form for a saved deal without knowing the
// invoice forms: the opener sets frm (and click) as before, fills an InvoiceOpenRequest and runs
// the form by its class name; the form takes the request when it is made, as the deal form takes
// a deal::DealRequest. The invoice form marks the headers it covers with cs_tax = "Y"; the opener
// reads the mark back after the form closed.

#include <QList>
#include <QString>

#include "common/deal/CustomerBlock.h"

class QWidget;

namespace invoice {

// The class names the invoice forms register under.
inline const QString kTaxForm = QStringLiteral("TTax_f");
inline const QString kExemptForm = QStringLiteral("TTaxE_f");
inline const QString kSmileTaxForm = QStringLiteral("TSmileedi_f");
inline const QString kSmileExemptForm = QStringLiteral("TSmileediE_f");
inline const QString kHiworksTaxForm = QStringLiteral("THiworks_f");
inline const QString kHiworksExemptForm = QStringLiteral("THiworksE_f");

enum class Side { Sales, Purchase };

// One goods line offered to the invoice, as the opener's grid shows it.
struct InvoiceLine {
    QString prvat;  // I, O, N, Z, E
    QString pummyung, gukuk;
    double su = 0, dan = 0;
    qint64 gum = 0, vat = 0, sum = 0;
};

// A goods line as the file holds its figures, its amounts taken to whole won.
InvoiceLine invoiceLineOf(const QString& prvat, const QString& pummyung, const QString& gukuk,
                          double su, double dan, double gum, double vat, double sum);

struct InvoiceOpenRequest {
    QString frm;    // "Deal", "DealManagement", "PeriodManagement", "main"
    QString click;  // "button" from a deal or a ledger's button; empty otherwise
    QString date;   // "yyyy-mm-dd"
    Side side = Side::Sales;
    QString goodsKind;  // A, B, C or D; empty for none
    int cs_no = 0;      // the goods header the invoice covers; 0 for none
    int cu_no = 0;
    deal::CustomerBlock customer;
    QList<InvoiceLine> lines;
    // The invoice an invoice list chose (te_no or bi_no), for its edit ("grid") and its new
    // invoice to the same counterpart ("renew"); 0 otherwise.
    int invoice_no = 0;
};

// Hands the request to the next invoice form that is made; the form takes it once.
void setRequest(const InvoiceOpenRequest& request);
InvoiceOpenRequest takeRequest();

// Opens the invoice form of className modally with the request. False when no form is
// registered under the name.
bool runInvoiceForm(const QString& className, const InvoiceOpenRequest& request, QWidget* parent);

}  // namespace invoice
