#include "engine/platform/PingRequest.h"

#include "engine/platform/internal/BrowserOnline.h"

namespace engine {

// A page cannot send an echo request; the browser's online state answers at once instead.
struct PingRequest::Echo {};

PingRequest::PingRequest(std::string address, std::chrono::milliseconds) : _address(std::move(address)) {
    if (BrowserIsOnline())
        _state = State::Replied;
    else
        Fail("the browser is offline");
}

PingRequest::~PingRequest() = default;

bool PingRequest::IsDone() {
    return true;
}

void PingRequest::Fail(std::string reason) {
    _state = State::Failed;
    _failure = std::move(reason);
}

}  // namespace engine
