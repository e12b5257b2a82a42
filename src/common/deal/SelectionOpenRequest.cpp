#include "common/deal/SelectionOpenRequest.h"

namespace statement {

namespace {
std::optional<SelectionOpenRequest>& pending() {
    static std::optional<SelectionOpenRequest> r;
    return r;
}
}  // namespace

void setSelectionRequest(const SelectionOpenRequest& request) {
    pending() = request;
}

SelectionOpenRequest takeSelectionRequest() {
    SelectionOpenRequest r = pending().value_or(SelectionOpenRequest{});
    pending().reset();
    return r;
}

}  // namespace statement
