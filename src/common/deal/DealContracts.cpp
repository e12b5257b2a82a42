#include "common/deal/DealContracts.h"

#include "common/deal/PendingRequest.h"
#include "common/lookup/LookupRun.h"

namespace deal {

void setRequest(const DealRequest& request) {
    pendingRequest<DealRequest>() = request;
}

DealRequest takeRequest() {
    return takePendingRequest<DealRequest>();
}

bool runDealForm(const DealRequest& request, QWidget* parent) {
    setRequest(request);
    const bool ran = lookup::run(kDealForm, parent);
    // A request nobody took must not reach a later form.
    pendingRequest<DealRequest>().reset();
    return ran;
}

}  // namespace deal
