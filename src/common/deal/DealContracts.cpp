#include "common/deal/DealContracts.h"

#include <optional>

#include "common/lookup/LookupRun.h"

namespace deal {

namespace {
std::optional<DealRequest>& pending() {
    static std::optional<DealRequest> r;
    return r;
}
}  // namespace

void setRequest(const DealRequest& request) {
    pending() = request;
}

DealRequest takeRequest() {
    DealRequest r = pending().value_or(DealRequest{});
    pending().reset();
    return r;
}

bool runDealForm(const DealRequest& request, QWidget* parent) {
    setRequest(request);
    const bool ran = lookup::run(kDealForm, parent);
    // A request nobody took must not reach a later form.
    pending().reset();
    return ran;
}

}  // namespace deal
