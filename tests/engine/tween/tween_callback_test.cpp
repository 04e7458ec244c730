/*
 * Checks how TweenCallback calls, moves and frees its closure by capturing a shared pointer and
 * watching the use count. The count goes up with a held closure and must be back at 1 once the
 * holders are gone, which exposes a leak, a copy or a double release.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/tween/TweenCallback.h"

namespace engine {
namespace {

TEST(TweenCallback, CallsWhatItHoldsAndFreesItOnceWhateverItsSize) {
    auto token = std::make_shared<int>(0);
    {
        // Larger than any std::function keeps in place.
        std::array<int, 12> payload{};
        payload[11] = 5;
        TweenCallback callback([token, payload] { *token += payload[11]; });
        ASSERT_TRUE(callback);
        callback();
        EXPECT_EQ(*token, 5);
        EXPECT_EQ(token.use_count(), 2);

        TweenCallback moved = std::move(callback);
        // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from callback is empty, and that is checked
        EXPECT_FALSE(callback);
        moved();
        EXPECT_EQ(*token, 10);
        EXPECT_EQ(token.use_count(), 2) << "a move copies nothing";

        // A small closure, in contrast to the large payload above. If it were still held after the
        // assignment, the call would store -1 instead of 15.
        TweenCallback other([token] { *token = -1; });
        EXPECT_EQ(token.use_count(), 3);
        other = std::move(moved);  // frees what `other` held
        EXPECT_EQ(token.use_count(), 2);
        other();
        EXPECT_EQ(*token, 15);
    }
    EXPECT_EQ(token.use_count(), 1) << "freed with the last holder";

    EXPECT_FALSE(TweenCallback());
    EXPECT_FALSE(TweenCallback(nullptr));
    EXPECT_FALSE(TweenCallback(std::function<void()>())) << "an empty std::function is no callback";
    // A typed null function pointer must count as empty too, not just a literal nullptr.
    void (*none)() = nullptr;
    EXPECT_FALSE(TweenCallback(none));
    int calls = 0;
    TweenCallback wrapped(std::function<void()>([&calls] { ++calls; }));
    wrapped();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
