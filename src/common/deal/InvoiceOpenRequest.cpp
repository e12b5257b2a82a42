/*
 * Passes an invoice request to a form through the single slot kept for its type, which is filled
 * before the form runs and emptied afterwards.
 */
#include "common/deal/InvoiceOpenRequest.h"

#include <cmath>

#include "common/deal/PendingRequest.h"
#include "common/lookup/LookupRun.h"

namespace invoice {

InvoiceLine invoiceLineOf(const QString& prvat, const QString& pummyung, const QString& gukuk,
                          double su, double dan, double gum, double vat, double sum) {
    InvoiceLine x;
    x.prvat = prvat;
    x.pummyung = pummyung;
    x.gukuk = gukuk;
    x.su = su;
    x.dan = dan;
    // Each amount is rounded on its own, halves away from zero, so sum can differ from gum + vat:
    // 0.5, 0.5 and 1.0 become 1, 1 and 1.
    x.gum = qint64(std::llround(gum));
    x.vat = qint64(std::llround(vat));
    x.sum = qint64(std::llround(sum));
    return x;
}

void setRequest(const InvoiceOpenRequest& request) {
    deal::pendingRequest<InvoiceOpenRequest>() = request;
}

InvoiceOpenRequest takeRequest() {
    return deal::takePendingRequest<InvoiceOpenRequest>();
}

bool runInvoiceForm(const QString& className, const InvoiceOpenRequest& request, QWidget* parent) {
    setRequest(request);
    struct Drop {
        // A request nobody took must not reach a later form, also when the form threw.
        ~Drop() { deal::pendingRequest<InvoiceOpenRequest>().reset(); }
    } drop;
    // The result is computed before drop is destroyed, so the slot stays filled while the form
    // runs.
    return lookup::run(className, parent);
}

}  // namespace invoice
