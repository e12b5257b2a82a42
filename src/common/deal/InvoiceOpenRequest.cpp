#include "common/deal/InvoiceOpenRequest.h"

#include "common/deal/PendingRequest.h"
#include "common/lookup/LookupRun.h"

namespace invoice {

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
    return lookup::run(className, parent);
}

}  // namespace invoice
