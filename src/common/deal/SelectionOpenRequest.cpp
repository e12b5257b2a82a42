/*
 * Keeps one selection request waiting: setting another replaces it, and taking it leaves a default
 * for the next taker.
 */
#include "common/deal/SelectionOpenRequest.h"

#include "common/deal/PendingRequest.h"

namespace statement {

void setSelectionRequest(const SelectionOpenRequest& request) {
    deal::pendingRequest<SelectionOpenRequest>() = request;
}

SelectionOpenRequest takeSelectionRequest() {
    return deal::takePendingRequest<SelectionOpenRequest>();
}

}  // namespace statement
