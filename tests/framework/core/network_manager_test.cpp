/*
 * Runs NetworkManager against real name lookups and ICMP echoes while game time is simulated frame
 * by frame. The fixture creates a monitor with a chosen host and records its availability notices;
 * RunProbes then advances frames until enough probes have finished. Tests check that a notice is
 * raised on a change of state and not on each probe, that failed lookups are logged, that probes
 * are spaced in game time, and that a second monitor gives way to the first. Expectations for
 * loopback depend on whether the process may open an ICMP socket.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/NetworkManager.h"

namespace framework {
namespace {

constexpr const char* Loopback = "127.0.0.1";
// The .invalid top-level domain is reserved so that it never resolves, which makes the lookup fail
// without relying on any real host being down.
constexpr const char* Unresolvable = "nowhere.invalid";

/// Whether this process may send ICMP echoes at all (datagram socket, or raw as root). Without
/// one every echo reports no reply, so loopback reads as unreachable.
bool CanSendEchoes() {
    // Opening the socket is the whole test; nothing is sent. Linux allows the datagram kind to
    // groups in a configured range, while the raw kind needs elevated rights, so either one
    // succeeding is enough.
    for (int type : {SOCK_DGRAM, SOCK_RAW}) {
        const int s = ::socket(AF_INET, type, IPPROTO_ICMP);
        if (s >= 0) {
            ::close(s);
            return true;
        }
    }
    return false;
}

struct NetworkFixture : ::testing::Test {
    engine::World world;
    engine::LogCapture log;
    std::vector<bool> notices;

    NetworkFixture() { engine::Log::SetConsoleEnabled(false); }
    ~NetworkFixture() override { engine::Log::SetConsoleEnabled(true); }

    /// A monitor that probes `host` from its creation on.
    NetworkManager* Create(const std::string& host, const std::string& name = "NetworkManager") {
        engine::GameObject* object = world.CreateObject(name);
        // The object stays inactive until the host and handler are set. Activating it last means
        // the first probe uses the given host and its notice is not missed.
        object->SetActive(false);
        auto* monitor = object->AddComponent<NetworkManager>();
        monitor->SetProbeHost(host);
        monitor->OnChangeInternetAvailability().Add([this](bool value) { notices.push_back(value); });
        object->SetActive(true);
        return monitor;
    }

    /// Runs simulated frames until `done` holds; the lookups run on real threads, so each frame
    /// also lets a little real time pass. Fails after 20 real seconds.
    void RunUntil(const std::function<bool()>& done) {
        // The limit is in real time because a lookup can block for a while whatever the simulated
        // clock says.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            // A failed ASSERT returns from this helper only, so the calling test carries on and
            // may report further failures after a timeout.
            ASSERT_LT(std::chrono::steady_clock::now(), limit) << "gave up waiting";
            world.RunFrame(1.0 / 60.0);
            // A frame advances game time by 1/60 s but waits only about half a millisecond, so a
            // one-second pause of 60 frames passes in roughly 30 ms of real time.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    void RunProbes(NetworkManager* monitor, int count) {
        // The target is relative to the probes already finished, so calls can follow one another
        // within a test.
        const int target = monitor->ProbeCount() + count;
        RunUntil([&] { return monitor->ProbeCount() >= target; });
    }
};

TEST_F(NetworkFixture, LoopbackIsReportedOnceAndOnlyOnChange) {
    NetworkManager* monitor = Create(Loopback);
    RunProbes(monitor, 3);
    if (CanSendEchoes()) {
        EXPECT_TRUE(monitor->HasConnection());
        // Three probes succeed but one notice is expected: the value goes from false to true on
        // the first and does not change after that.
        EXPECT_EQ(notices, std::vector<bool>{true});
    } else {
        EXPECT_FALSE(monitor->HasConnection());
        EXPECT_TRUE(notices.empty()) << "the value was already false";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(NetworkFixture, UnresolvableHostIsNoConnectionAndEachFailedLookupIsLogged) {
    NetworkManager* monitor = Create(Unresolvable);
    RunProbes(monitor, 2);
    EXPECT_FALSE(monitor->HasConnection());
    EXPECT_TRUE(notices.empty());
    int lookupErrors = 0;
    for (const engine::LogLine& line : log.Lines())
        if (line.level == engine::LogLevel::Error && line.text.find(Unresolvable) != std::string::npos)
            ++lookupErrors;
    // Each finished probe must leave exactly one error line naming the host, so a repeated failure
    // is logged again even though it raises no notice.
    EXPECT_EQ(lookupErrors, monitor->ProbeCount());
}

TEST_F(NetworkFixture, LosingAndRegainingTheNetworkAnnouncesEachChangeOnce) {
    NetworkManager* monitor = Create(Loopback);
    RunProbes(monitor, 1);
    monitor->SetProbeHost(Unresolvable);
    RunProbes(monitor, 3);
    EXPECT_FALSE(monitor->HasConnection());
    monitor->SetProbeHost(Loopback);
    RunProbes(monitor, 2);
    // With echoes the state goes true, false, true, one notice per switch of host. Without them it
    // stays false throughout, so there is nothing to announce.
    if (CanSendEchoes())
        EXPECT_EQ(notices, (std::vector<bool>{true, false, true}));
    else
        EXPECT_TRUE(notices.empty());
}

TEST_F(NetworkFixture, ProbesPauseOneSecondOfGameTimeBetweenPasses) {
    NetworkManager* monitor = Create(Unresolvable);
    RunProbes(monitor, 1);
    const double firstDone = world.GetTime().TimeSinceStart();
    RunProbes(monitor, 1);
    // The start is read when the first probe has finished, so the second can finish no earlier
    // than one full pause later.
    EXPECT_GE(world.GetTime().TimeSinceStart() - firstDone, NetworkManager::ProbePauseSeconds);

    // Stopped game time holds the routine in its pause.
    world.GetTime().SetTimeScale(0.f);
    RunProbes(monitor, 0);
    const int probes = monitor->ProbeCount();
    // At normal speed 180 frames would be 3 seconds, enough for several pauses to run out, so an
    // unchanged count shows that the pause follows scaled time.
    for (int i = 0; i < 180; ++i)
        world.RunFrame(1.0 / 60.0);
    EXPECT_EQ(monitor->ProbeCount(), probes);
}

TEST_F(NetworkFixture, SecondMonitorRemovesItselfAndTheFirstKeepsProbing) {
    NetworkManager* first = Create(Unresolvable);
    engine::Ref<engine::GameObject> second = world.CreateObject("Second");
    second->AddComponent<NetworkManager>();
    EXPECT_FALSE(second) << "created outside a frame, so destroyed as soon as its creation returns";
    EXPECT_EQ(NetworkManager::Instance(), first);
    RunProbes(first, 2);
    EXPECT_TRUE(first->GetGameObject().IsPersistent());
    EXPECT_TRUE(notices.empty());
}

TEST_F(NetworkFixture, SecondMonitorCreatedInAFrameIsDeactivatedThenDestroyed) {
    Create(Unresolvable);
    // Adding the monitor from Update puts its creation inside a frame, where destruction waits for
    // the frame's end. The object therefore still exists when its active flag is read just after
    // AddComponent.
    struct Spawner : engine::Component {
        engine::Ref<engine::GameObject> spawned;
        bool activeAfterCreation = true;
        void Update() override {
            if (spawned) return;
            engine::GameObject* object = GetWorld().CreateObject("Second");
            spawned = object;
            object->AddComponent<NetworkManager>();
            activeAfterCreation = object->ActiveSelf();
        }
    };
    auto* spawner = world.CreateObject("Spawner")->AddComponent<Spawner>();
    world.RunFrame(1.0 / 60.0);
    EXPECT_FALSE(spawner->activeAfterCreation);
    EXPECT_FALSE(spawner->spawned) << "gone at the end of the frame";
}

}  // namespace
}  // namespace framework
