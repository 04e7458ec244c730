#include "engine/platform/HostLookup.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace engine {
namespace {

struct Resolution {
    std::vector<std::string> addresses;
    std::string error;
};

// Blocks for as long as the resolver takes: runs on the worker thread only.
Resolution Resolve(const std::string& hostName) {
    Resolution resolution;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // One entry per address instead of one per socket type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* list = nullptr;
    if (const int code = getaddrinfo(hostName.c_str(), nullptr, &hints, &list); code != 0) {
        resolution.error = gai_strerror(code);
        return resolution;
    }
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        char text[NI_MAXHOST];
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) !=
            0)
            continue;
        auto& addresses = resolution.addresses;
        if (std::find(addresses.begin(), addresses.end(), text) == addresses.end())
            addresses.emplace_back(text);
    }
    freeaddrinfo(list);
    return resolution;
}

const std::vector<std::string> NoAddresses;
const std::string NoError;

}  // namespace

struct HostLookup::Result {
    // Set last, with release order: `resolution` is complete once it reads true.
    std::atomic<bool> done = false;
    Resolution resolution;
};

HostLookup::HostLookup(std::string hostName)
    : _hostName(std::move(hostName)), _result(std::make_shared<Result>()) {
    // The worker holds its own reference, so it may finish after this object is gone.
    try {
        std::thread([name = _hostName, result = _result] {
            result->resolution = Resolve(name);
            result->done.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error& error) {
        _result->resolution.error = std::string("cannot start the lookup: ") + error.what();
        _result->done.store(true, std::memory_order_release);
    }
}

HostLookup::~HostLookup() = default;

bool HostLookup::IsDone() const {
    return _result->done.load(std::memory_order_acquire);
}

const std::vector<std::string>& HostLookup::Addresses() const {
    return IsDone() ? _result->resolution.addresses : NoAddresses;
}

const std::string& HostLookup::Error() const {
    return IsDone() ? _result->resolution.error : NoError;
}

}  // namespace engine
