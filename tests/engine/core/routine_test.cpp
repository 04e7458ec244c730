/*
 * Starts coroutines on a host component and runs frames until they resume, finish, fail or are
 * stopped. StartRoutine runs a routine up to its first co_await; from then on World::RunFrame
 * resumes it when its wait is over. Tests observe this through a shared list, a flag, a counter or
 * the frame count at resumption, along with the handle StartRoutine returns. A routine lasts no
 * longer than its host: destroying the host, or deactivating its object or that object's parent,
 * ends it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/internal/RoutineScheduler.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Host : Component {};

// The members are initialised in this order: the object needs the world and the host needs the
// object.
struct RoutineFixture : ::testing::Test {
    World world;
    GameObject* object = world.CreateObject("Host");
    Host* host = object->AddComponent<Host>();
    std::vector<std::string> log;

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(kFrame);
    }
    int64_t Frame() const { return world.GetTime().FrameCount(); }
};

TEST_F(RoutineFixture, FirstStepRunsInsideStart) {
    // The list is passed as a parameter because a coroutine keeps its parameters in its own frame,
    // while captures stay in the lambda object and are lost if that goes first.
    auto body = [](std::vector<std::string>& log) -> Routine {
        log.push_back("step1");
        co_await WaitForNextFrame{};
        log.push_back("step2");
    };
    RoutineHandle h = host->StartRoutine(body(log));
    EXPECT_EQ(log, (std::vector<std::string>{"step1"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineFixture, WaitsResumeWhenDue) {
    struct Case {
        const char* name;
        std::function<Routine(int64_t& resumedAt, World& w)> make;
        std::function<void(World&)> setup;
        // Counted from 0, and read by the routine itself as it resumes; at 60 frames a second,
        // half a real second ends in the 30th frame, index 29.
        int64_t expectedFrame;  // frame count at resumption
    };
    const std::vector<Case> cases = {
        {"next frame",
         [](int64_t& at, World& w) -> Routine {
             co_await WaitForNextFrame{};
             at = w.GetTime().FrameCount();
         },
         nullptr, 0},  // started between frames: the coming frame is the next one
        {"one second of game time",
         [](int64_t& at, World& w) -> Routine {
             co_await WaitForSeconds{1.f};
             at = w.GetTime().FrameCount();
         },
         nullptr, 59},  // game time reaches 1 s during frame index 59 (the 60th frame)
        {"game seconds stall when time is stopped, real seconds do not",
         [](int64_t& at, World& w) -> Routine {
             co_await WaitForSecondsRealtime{0.5f};
             at = w.GetTime().FrameCount();
         },
         [](World& w) { w.GetTime().SetTimeScale(0.f); }, 29},
        {"until a condition",
         [](int64_t& at, World& w) -> Routine {
             co_await WaitUntil{[&w] { return w.GetTime().FrameCount() >= 10; }};
             at = w.GetTime().FrameCount();
         },
         nullptr, 10},
        {"end of frame, in the same frame",
         [](int64_t& at, World& w) -> Routine {
             co_await WaitForEndOfFrame{};
             at = w.GetTime().FrameCount();
         },
         nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Host* h = w.CreateObject("H")->AddComponent<Host>();
        if (c.setup) c.setup(w);
        // -1 means not yet resumed and shows up in the failure if the wait never ends. The loop
        // stops after 120 frames, two seconds, against a longest wait of one second.
        int64_t resumedAt = -1;
        h->StartRoutine(c.make(resumedAt, w));
        for (int i = 0; i < 120 && resumedAt < 0; ++i)
            w.RunFrame(kFrame);
        EXPECT_EQ(resumedAt, c.expectedFrame);
    }
}

TEST_F(RoutineFixture, GameSecondsStallWhilePaused) {
    bool done = false;
    auto body = [](bool& done) -> Routine {
        co_await WaitForSeconds{0.1f};
        done = true;
    };
    host->StartRoutine(body(done));
    world.GetTime().SetTimeScale(0.f);
    Frames(60);
    EXPECT_FALSE(done);
    world.GetTime().SetTimeScale(1.f);
    // 0.1 s is six frames of 1/60 s; the seventh leaves room for rounding.
    Frames(7);
    EXPECT_TRUE(done);
}

TEST_F(RoutineFixture, AwaitingNestedRoutineAndHandle) {
    auto child = [](std::vector<std::string>& log) -> Routine {
        log.push_back("child start");
        co_await WaitForNextFrame{};
        log.push_back("child end");
    };
    auto parent = [child](std::vector<std::string>& log) -> Routine {
        log.push_back("parent start");
        // The child's first step runs inside the parent's, and when the child ends the parent goes
        // on in the same frame, so a single frame completes all four lines.
        co_await child(log);
        log.push_back("parent end");
    };
    host->StartRoutine(parent(log));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));

    log.clear();
    RoutineHandle other = host->StartRoutine(child(log));
    auto waiter = [](RoutineHandle h, std::vector<std::string>& log) -> Routine {
        co_await h;
        log.push_back("waiter resumed");
    };
    host->StartRoutine(waiter(other, log));
    // The first frame ends the child; the waiter has resumed by the end of the second at the
    // latest.
    Frames(2);
    EXPECT_EQ(log.back(), "waiter resumed");
}

TEST_F(RoutineFixture, EveryWayOfStopping) {
    struct Case {
        const char* name;
        // Ends the same endless routine in a different way in each row; the checks that follow are
        // shared by all rows.
        std::function<void(World&, GameObject&, Host&, RoutineHandle&)> stop;
    };
    const std::vector<Case> cases = {
        {"by handle", [](World&, GameObject&, Host& h, RoutineHandle& r) { h.StopRoutine(r); }},
        {"stop all", [](World&, GameObject&, Host& h, RoutineHandle&) { h.StopAllRoutines(); }},
        {"host object deactivated", [](World&, GameObject& o, Host&, RoutineHandle&) { o.SetActive(false); }},
        {"parent deactivated",
         [](World&, GameObject& o, Host&, RoutineHandle&) {
             // The object was created under P, so Parent() is not null here.
             o.GetTransform().Parent()->GetGameObject().SetActive(false);
         }},
        {"host destroyed", [](World& w, GameObject&, Host& h, RoutineHandle&) { w.DestroyImmediate(&h); }},
        {"host object destroyed",
         [](World& w, GameObject& o, Host&, RoutineHandle&) { w.DestroyImmediate(&o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject* parent = w.CreateObject("P");
        GameObject* o = w.CreateObject("O", parent);
        Host* h = o->AddComponent<Host>();
        int steps = 0;
        auto body = [](int& steps) -> Routine {
            for (;;) {
                ++steps;
                co_await WaitForNextFrame{};
            }
        };
        RoutineHandle r = h->StartRoutine(body(steps));
        w.RunFrame(kFrame);
        // One step ran inside StartRoutine and one in the frame.
        EXPECT_EQ(steps, 2);
        c.stop(w, *o, *h, r);
        // The handle can still be asked after its host or object is gone.
        EXPECT_FALSE(r.IsRunning());
        w.RunFrame(kFrame);
        w.RunFrame(kFrame);
        EXPECT_EQ(steps, 2);
        // A stopped routine must also leave the scheduler, not merely stay idle.
        EXPECT_EQ(w.Routines().ActiveCount(), 0u);
    }
}

TEST_F(RoutineFixture, ExceptionStopsOnlyThatRoutine) {
    auto bad = []() -> Routine {
        co_await WaitForNextFrame{};
        throw std::runtime_error("routine failed");
    };
    int ticks = 0;
    auto good = [](int& ticks) -> Routine {
        for (;;) {
            ++ticks;
            co_await WaitForNextFrame{};
        }
    };
    RoutineHandle b = host->StartRoutine(bad());
    host->StartRoutine(good(ticks));
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    Frames(3);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "routine failed"));
    EXPECT_FALSE(b.IsRunning());
    // One tick at the start and one in each of three frames; the other routine's exception cost it
    // none.
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineFixture, AThrowingWaitConditionEndsOnlyItsRoutine) {
    struct Case {
        const char* name;
        std::function<bool()> condition;
        const char* logged;
    };
    // An int is no std::exception and carries no message, so the second row expects a fixed text.
    const std::vector<Case> cases = {
        {"a std::exception", []() -> bool { throw std::runtime_error("condition failed"); },
         "condition failed"},
        {"any other throw", []() -> bool { throw 7; }, "unknown exception in a routine's wait condition"},
    };
    for (const Case& c : cases) {
        auto waiting = [](std::function<bool()> condition, bool& resumed) -> Routine {
            // The condition lives in the routine's frame and moves from there into the wait, so it
            // does not depend on the caller's copy.
            co_await WaitUntil{std::move(condition)};
            resumed = true;
        };
        bool resumed = false;
        int ticks = 0;
        auto good = [](int& ticks) -> Routine {
            for (;;) {
                ++ticks;
                co_await WaitForNextFrame{};
            }
        };
        RoutineHandle waiter = host->StartRoutine(waiting(c.condition, resumed));
        RoutineHandle other = host->StartRoutine(good(ticks));
        LogCapture capture;
        Log::SetConsoleEnabled(false);
        Frames(3);
        Log::SetConsoleEnabled(true);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged)) << c.name;
        EXPECT_FALSE(waiter.IsRunning()) << c.name;
        EXPECT_FALSE(resumed) << c.name;
        EXPECT_EQ(ticks, 4) << c.name << ": the other routine goes on";
        // ticks belongs to this pass of the loop while the world is shared by both, so the endless
        // routine must stop before its counter goes away.
        host->StopRoutine(other);
    }
}

TEST_F(RoutineFixture, CannotStartOnInactiveObject) {
    object->SetActive(false);
    auto body = []() -> Routine { co_return; };
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    RoutineHandle h = host->StartRoutine(body());
    Log::SetConsoleEnabled(true);
    EXPECT_FALSE(h.IsRunning());
    // The refusal shows as one logged error and a handle that is not running, not as an exception.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace engine
