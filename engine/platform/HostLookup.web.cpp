#include "engine/platform/HostLookup.h"

#include "engine/platform/internal/BrowserOnline.h"

namespace engine {

// The browser resolves names itself when it connects and offers no lookup: while it is online
// the name stands for its own address, and the lookup is done at once.
struct HostLookup::Result {
    std::vector<std::string> addresses;
    std::string error;
};

HostLookup::HostLookup(std::string hostName)
    : _hostName(std::move(hostName)), _result(std::make_shared<Result>()) {
    if (BrowserIsOnline())
        _result->addresses.push_back(_hostName);
    else
        _result->error = "the browser is offline";
}

HostLookup::~HostLookup() = default;

bool HostLookup::IsDone() const {
    return true;
}

const std::vector<std::string>& HostLookup::Addresses() const {
    return _result->addresses;
}

const std::string& HostLookup::Error() const {
    return _result->error;
}

}  // namespace engine
