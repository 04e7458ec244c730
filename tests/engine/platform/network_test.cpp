// Host lookup and echo, on the loopback interface and the reserved ".invalid" domain only.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/HostLookup.h"
#include "engine/platform/PingRequest.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Polls once per simulated frame; the bound only keeps a broken build from hanging.
template <class Request>
bool PollUntilDone(Request& request) {
    for (int frame = 0; frame < 60000; ++frame) {
        if (request.IsDone()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

TEST(HostLookupTest, NumericAddressResolvesToItself) {
    HostLookup lookup("127.0.0.1");
    ASSERT_TRUE(PollUntilDone(lookup));
    EXPECT_TRUE(lookup.Succeeded());
    EXPECT_EQ(lookup.Addresses(), std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(lookup.Error(), "");
}

TEST(HostLookupTest, NameUnderInvalidFailsWithTheResolversMessage) {
    HostLookup lookup("huntfield-probe.invalid");
    EXPECT_EQ(lookup.HostName(), "huntfield-probe.invalid");
    ASSERT_TRUE(PollUntilDone(lookup));
    EXPECT_FALSE(lookup.Succeeded());
    EXPECT_TRUE(lookup.Addresses().empty());
    EXPECT_NE(lookup.Error(), "");
}

TEST(HostLookupTest, LookupsDroppedBeforeTheyFinishAreHarmless) {
    // Numeric hosts, so that the dropped workers finish quickly instead of waiting on a resolver.
    for (int i = 0; i < 20; ++i)
        HostLookup dropped(i % 2 ? "127.0.0.1" : "::1");
    HostLookup last("127.0.0.1");
    ASSERT_TRUE(PollUntilDone(last));
    EXPECT_TRUE(last.Succeeded());
}

TEST(PingRequestTest, LoopbackAnswersEveryRequestInFlight) {
    // Several requests at once: each must pick its own reply out of what its socket sees.
    std::vector<std::unique_ptr<PingRequest>> requests;
    for (int i = 0; i < 3; ++i)
        requests.push_back(std::make_unique<PingRequest>("127.0.0.1", 3000ms));
    for (auto& request : requests) {
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_TRUE(request->Succeeded()) << request->Failure();
        EXPECT_EQ(request->Failure(), "");
        EXPECT_EQ(request->Address(), "127.0.0.1");
        EXPECT_GT(request->RoundTrip(), 0us);
        EXPECT_LT(request->RoundTrip(), 3000ms);
        EXPECT_TRUE(request->IsDone());  // stays done
        EXPECT_TRUE(request->Succeeded());
    }
}

TEST(PingRequestTest, TextThatIsNotANumericAddressFailsAtOnce) {
    for (const char* text : {"localhost", "", "127.0.0.256", "::g"}) {
        PingRequest request(text);
        EXPECT_TRUE(request.IsDone()) << text;
        EXPECT_FALSE(request.Succeeded());
        EXPECT_NE(request.Failure().find("not a numeric"), std::string::npos) << request.Failure();
    }
}

TEST(PingRequestTest, NoReplyEndsAtTheTimeOut) {
    // The loopback broadcast address stays on this machine, and Linux does not answer echoes to
    // broadcasts unless told to.
    int ignoresBroadcasts = 0;
    std::ifstream("/proc/sys/net/ipv4/icmp_echo_ignore_broadcasts") >> ignoresBroadcasts;
    if (ignoresBroadcasts != 1) GTEST_SKIP() << "this system answers broadcast echoes";

    PingRequest request("127.255.255.255", 200ms);
    EXPECT_FALSE(request.IsDone());
    ASSERT_TRUE(PollUntilDone(request));
    EXPECT_FALSE(request.Succeeded());
    EXPECT_EQ(request.Failure(), "no reply before the time-out");
    EXPECT_EQ(request.RoundTrip(), 0us);
}

bool DropRawSocketCapability() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned bit = 1u << (CAP_NET_RAW % 32);
    data[CAP_NET_RAW / 32].effective &= ~bit;
    data[CAP_NET_RAW / 32].permitted &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

bool GroupMayOpenDatagramPingSockets() {
    long low = 1;
    long high = 0;
    std::ifstream("/proc/sys/net/ipv4/ping_group_range") >> low >> high;
    return static_cast<long>(getgid()) >= low && static_cast<long>(getgid()) <= high;
}

// Exit codes of the child below.
enum ChildResult { Passed = 0, CannotDropCapability = 10, WrongOutcome = 11, WrongLogCount = 12 };

TEST(PingRequestTest, WithoutAnyIcmpSocketRequestsReportNoReplyAndTheReasonIsLoggedOnce) {
    const bool datagramAllowed = GroupMayOpenDatagramPingSockets();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // In a child, so that this process keeps its rights and its once-only log flag.
        if (!DropRawSocketCapability()) _exit(CannotDropCapability);
        Log::SetConsoleEnabled(false);
        LogCapture log;
        for (int i = 0; i < 2; ++i) {
            PingRequest request("127.0.0.1", 3000ms);
            if (!PollUntilDone(request) || request.Succeeded() != datagramAllowed) _exit(WrongOutcome);
            if (!datagramAllowed && request.Failure().find("no ICMP socket") == std::string::npos)
                _exit(WrongOutcome);
        }
        _exit(log.Count(LogLevel::Warning) == (datagramAllowed ? 0 : 1) ? Passed : WrongLogCount);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), Passed);
}

}  // namespace
}  // namespace engine
