/*
 * Sends one ICMP echo request from the constructor and matches its reply in IsDone. The
 * constructor parses the address, then has the Echo open a socket and send. Each IsDone while
 * pending reads queued packets through Receive until the reply turns up, the queue is empty or an
 * error occurs. The state leaves Pending once, for Replied or Failed, and the Echo is destroyed
 * with its socket at that moment.
 */
#include "engine/platform/PingRequest.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::uint8_t EchoRequestV4 = 8;
constexpr std::uint8_t EchoReplyV4 = 0;
constexpr std::uint8_t EchoRequestV6 = 128;
constexpr std::uint8_t EchoReplyV6 = 129;
constexpr size_t HeaderSize = 8;
constexpr size_t PayloadSize = 16;

// Sequence numbers are process-wide so that two requests in flight never match each other's reply.
std::atomic<std::uint16_t> NextSequence{1};
std::atomic<bool> SocketProblemLogged{false};

std::string ErrorText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// The Internet checksum (RFC 1071) over an ICMPv4 message; ICMPv6 checksums are the kernel's.
std::uint16_t Checksum(const unsigned char* data, size_t size) {
    std::uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    // Folds the carries back into the low 16 bits. One pass may not be enough: 0x2ffff becomes
    // 0x10001, then 0x0002, and the returned complement is 0xfffd.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

void PutBigEndian16(unsigned char* at, std::uint16_t value) {
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

std::uint16_t GetBigEndian16(const unsigned char* at) {
    return static_cast<std::uint16_t>(at[0] << 8 | at[1]);
}

}  // namespace

// The peer must be set before Open, which takes the address family from it. Send must precede
// Receive, which compares packets with the identifier, sequence and payload filled in there.
struct PingRequest::Echo {
    int socket = -1;
    bool raw = false;
    sockaddr_storage peer{};
    socklen_t peerLength = 0;
    std::uint16_t identifier = 0;
    std::uint16_t sequence = 0;
    unsigned char payload[PayloadSize] = {};
    std::chrono::steady_clock::time_point deadline;
    std::chrono::system_clock::time_point sentAt;

    ~Echo() {
        if (socket >= 0) close(socket);
    }

    bool IsV4() const { return peer.ss_family == AF_INET; }

    // Returns the failure, or empty once the socket is open.
    std::string Open() {
        const int protocol = IsV4() ? static_cast<int>(IPPROTO_ICMP) : static_cast<int>(IPPROTO_ICMPV6);
        const int flags = SOCK_NONBLOCK | SOCK_CLOEXEC;
        socket = ::socket(peer.ss_family, SOCK_DGRAM | flags, protocol);
        // Saved before the raw attempt can overwrite errno, so that the message gives both
        // reasons.
        const int datagramError = errno;
        if (socket < 0) {
            socket = ::socket(peer.ss_family, SOCK_RAW | flags, protocol);
            raw = true;
        }
        if (socket < 0) {
            return "no ICMP socket can be opened (datagram: " + ErrorText(datagramError) +
                   "; raw: " + ErrorText(errno) + ")";
        }
        const int on = 1;
        // Kernel receive times make the round trip independent of how often the caller polls.
        setsockopt(socket, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        if (IsV4()) setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        return {};
    }

    std::string Send() {
        // A datagram socket's identifier is the kernel's (and it filters replies by it); a raw
        // socket sees every echo reply on the host, so ours carries one of its own.
        identifier = static_cast<std::uint16_t>(getpid());
        sequence = NextSequence.fetch_add(1);
        // The clock reading tells apart requests that share a sequence number after the 16-bit
        // counter wraps, so a late echo of the older one fails the payload comparison in Receive.
        const auto nonce =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        std::memcpy(payload, "huntfld!", 8);
        std::memcpy(payload + 8, &nonce, sizeof nonce);

        unsigned char packet[HeaderSize + PayloadSize] = {};
        packet[0] = IsV4() ? EchoRequestV4 : EchoRequestV6;
        PutBigEndian16(packet + 4, identifier);
        PutBigEndian16(packet + 6, sequence);
        std::memcpy(packet + HeaderSize, payload, PayloadSize);
        // Written last, because the sum covers the finished message with its own field still zero.
        if (IsV4()) PutBigEndian16(packet + 2, Checksum(packet, sizeof packet));

        sentAt = std::chrono::system_clock::now();
        if (sendto(socket, packet, sizeof packet, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&peer),
                   peerLength) < 0)
            return "sending failed: " + ErrorText(errno);
        return {};
    }

    // Reads every queued packet. Returns the arrival time of our reply when it is among them;
    // sets `error` when the socket reports one (such as an unreachable host).
    std::optional<std::chrono::system_clock::time_point> Receive(std::string& error) {
        for (;;) {
            unsigned char buffer[1500];
            alignas(cmsghdr) char control[256];
            iovec part{buffer, sizeof buffer};
            msghdr message{};
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t size = recvmsg(socket, &message, MSG_DONTWAIT);
            if (size < 0) {
                if (errno == EINTR) continue;
                // An empty queue is normal while waiting: `error` stays empty and the request
                // stays pending.
                if (errno != EAGAIN && errno != EWOULDBLOCK) error = "receiving failed: " + ErrorText(errno);
                return std::nullopt;
            }
            // A raw IPv4 socket delivers the IP header too.
            const size_t offset = raw && IsV4() ? static_cast<size_t>(buffer[0] & 0x0f) * 4 : 0;
            // The low nibble of the IP header's first byte counts four-byte words: 0x45 gives an
            // offset of 20, so the packet needs 20 + 8 + 16 = 44 bytes. Without an IP header 24
            // are enough. Shorter packets are dropped before their ICMP fields are read.
            if (static_cast<size_t>(size) < offset + HeaderSize + PayloadSize) continue;
            const unsigned char* icmp = buffer + offset;
            // A raw socket pinging its own host can also receive the request itself, which the
            // type test rejects.
            if (icmp[0] != (IsV4() ? EchoReplyV4 : EchoReplyV6) || icmp[1] != 0) continue;
            // Not compared on a datagram socket, where the kernel's identifier replaces ours and
            // the true reply would be rejected.
            if (raw && GetBigEndian16(icmp + 4) != identifier) continue;
            if (GetBigEndian16(icmp + 6) != sequence) continue;
            if (std::memcmp(icmp + HeaderSize, payload, PayloadSize) != 0) continue;
            return ArrivalTime(message);
        }
    }

    static std::chrono::system_clock::time_point ArrivalTime(msghdr& message) {
        for (cmsghdr* item = CMSG_FIRSTHDR(&message); item; item = CMSG_NXTHDR(&message, item)) {
            if (item->cmsg_level != SOL_SOCKET || item->cmsg_type != SCM_TIMESTAMPNS) continue;
            timespec stamp;
            std::memcpy(&stamp, CMSG_DATA(item), sizeof stamp);
            return std::chrono::system_clock::time_point(
                std::chrono::duration_cast<std::chrono::system_clock::duration>(
                    std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
        }
        // Without a kernel stamp the time of this poll stands in, so the round trip includes the
        // wait until the caller polled.
        return std::chrono::system_clock::now();
    }
};

PingRequest::PingRequest(std::string address, std::chrono::milliseconds timeout)
    : _address(std::move(address)), _echo(std::make_unique<Echo>()) {
    // Measured on the steady clock, so that setting the wall clock neither shortens nor extends
    // the time-out.
    _echo->deadline = std::chrono::steady_clock::now() + timeout;

    addrinfo hints{};
    // A host name fails here instead of starting a lookup that could block.
    hints.ai_flags = AI_NUMERICHOST;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_RAW;
    addrinfo* parsed = nullptr;
    if (getaddrinfo(_address.c_str(), nullptr, &hints, &parsed) != 0 || !parsed) {
        Fail("not a numeric IPv4 or IPv6 address: " + _address);
        return;
    }
    std::memcpy(&_echo->peer, parsed->ai_addr, parsed->ai_addrlen);
    _echo->peerLength = parsed->ai_addrlen;
    freeaddrinfo(parsed);

    if (std::string problem = _echo->Open(); !problem.empty()) {
        if (!SocketProblemLogged.exchange(true))
            Log::Warning("Ping: " + problem + "; echo requests report no reply");
        Fail(std::move(problem));
        return;
    }
    if (std::string problem = _echo->Send(); !problem.empty()) Fail(std::move(problem));
}

PingRequest::~PingRequest() = default;

bool PingRequest::IsDone() {
    // The Echo is gone once the state has left Pending, so this return also guards the dereference
    // below.
    if (_state != State::Pending) return true;
    std::string error;
    // Looked for before the deadline is tested: with a 5 s time-out and a first poll at 7 s, a
    // reply already queued still succeeds.
    if (const auto arrival = _echo->Receive(error)) {
        // Both times are wall-clock readings, to match the kernel's stamps; if the clock is set
        // back in between, the result is zero instead of negative.
        _roundTrip =
            std::max(std::chrono::microseconds(0),
                     std::chrono::duration_cast<std::chrono::microseconds>(*arrival - _echo->sentAt));
        _state = State::Replied;
        _echo.reset();
        return true;
    }
    if (!error.empty()) {
        Fail(std::move(error));
    } else if (std::chrono::steady_clock::now() >= _echo->deadline) {
        Fail("no reply before the time-out");
    }
    return _state != State::Pending;
}

void PingRequest::Fail(std::string reason) {
    _state = State::Failed;
    _failure = std::move(reason);
    // Closes the socket at once, so no caller may use `_echo` after Fail.
    _echo.reset();
}

}  // namespace engine
