#include "common/deal/InvoiceOpenRequest.h"

#include <optional>

#include "common/lookup/LookupRun.h"

namespace invoice {

namespace {
std::optional<InvoiceOpenRequest>& pending() {
    static std::optional<InvoiceOpenRequest> r;
    return r;
}
}  // namespace

void setRequest(const InvoiceOpenRequest& request) {
    pending() = request;
}

InvoiceOpenRequest takeRequest() {
    InvoiceOpenRequest r = pending().value_or(InvoiceOpenRequest{});
    pending().reset();
    return r;
}

bool runInvoiceForm(const QString& className, const InvoiceOpenRequest& request, QWidget* parent) {
    setRequest(request);
    struct Drop {
        // A request nobody took must not reach a later form, also when the form threw.
        ~Drop() { pending().reset(); }
    } drop;
    return lookup::run(className, parent);
}

}  // namespace invoice
