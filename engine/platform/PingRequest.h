#pragma once
// One ICMP echo request ("ping") that never blocks: it is sent at construction on a non-blocking
// socket and the reply is looked for each time the caller polls.
//
// The socket is an unprivileged ICMP datagram socket where the system allows one
// (net.ipv4.ping_group_range), else a raw socket where the process may open one; without either
// every request reports no reply, and the reason is logged once per process.
#include <chrono>
#include <memory>
#include <string>

namespace engine {

class PingRequest {
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{5000};

    /// Sends one echo request to `address`, a numeric IPv4 or IPv6 address, and returns at once.
    explicit PingRequest(std::string address, std::chrono::milliseconds timeout = DefaultTimeout);
    /// Releases the socket; a reply that comes later is ignored.
    ~PingRequest();
    PingRequest(const PingRequest&) = delete;
    PingRequest& operator=(const PingRequest&) = delete;

    const std::string& Address() const { return _address; }
    /// Looks for the reply without waiting; true once it has come, the time-out has passed or
    /// the request could not be sent.
    bool IsDone();
    /// The reply has come (as of the last IsDone).
    bool Succeeded() const { return _state == State::Replied; }
    /// From sending to the reply's arrival (kernel receive time where available); zero until
    /// the reply has come.
    std::chrono::microseconds RoundTrip() const { return _roundTrip; }
    /// Why no reply is reported: bad address, no socket, send error or time-out.
    const std::string& Failure() const { return _failure; }

private:
    struct Echo;
    enum class State { Pending, Replied, Failed };

    void Fail(std::string reason);

    std::string _address;
    State _state = State::Pending;
    std::string _failure;
    std::chrono::microseconds _roundTrip{0};
    std::unique_ptr<Echo> _echo;  // the socket and what identifies our reply; gone once done
};

}  // namespace engine
