/*
 * Checks what an Event does when its handlers change it, when it has none and when one throws.
 * Invoke works on the handlers present at its start, so changes made by a handler count from the
 * next raise.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(Event, HandlersRunInOrderOverASnapshot) {
    Event<int> event;
    std::vector<int> calls;
    // Declared ahead of the first handler, which captures it by reference and reads the id that
    // the second Add stores below.
    Event<int>::HandlerId second = 0;
    event.Add([&](int v) {
        calls.push_back(1 * v);
        event.Remove(second);  // removed during the raise: still called this time
        event.Add([&](int v2) { calls.push_back(9 * v2); });  // added during the raise: not called this time
    });
    second = event.Add([&](int v) { calls.push_back(2 * v); });
    event.Invoke(10);
    EXPECT_EQ(calls, (std::vector<int>{10, 20}));
    calls.clear();
    // Now the first handler gives 1 and the one added last time gives 9. The handler added during
    // this raise waits in turn.
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 9}));
}

TEST(Event, EmptyEventCallsNothingAndRemovingUnknownIsHarmless) {
    Event<> event;
    EXPECT_TRUE(event.Empty());
    event.Remove(42);
    event.Invoke();
    int calls = 0;
    const auto id = event.Add([&] { ++calls; });
    event.Remove(id);
    event.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(event.Empty());
}

TEST(Event, ThrowingHandlerIsLoggedAndOthersRun) {
    Event<> event;
    int calls = 0;
    event.Add([] { throw std::runtime_error("handler failed"); });
    event.Add([&] { ++calls; });
    LogCapture capture;
    Log::SetConsoleEnabled(false);
    event.Invoke();
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "handler failed"));
}

}  // namespace
}  // namespace engine
