#pragma once
// The one request of its type that waits for the form it opens: the opener sets it right before
// the form is made, the form takes it once, and what nobody took is dropped.

#include <optional>

namespace deal {

template <class Request>
std::optional<Request>& pendingRequest() {
    static std::optional<Request> r;
    return r;
}

// The waiting request, or a default one when none waits; nothing waits afterwards.
template <class Request>
Request takePendingRequest() {
    Request r = pendingRequest<Request>().value_or(Request{});
    pendingRequest<Request>().reset();
    return r;
}

}  // namespace deal
