/*
 * Checks the list helpers that remove an element by index, from the end or at random, and the
 * in-place shuffle. The random helpers take their generator as an argument, so a second generator
 * with the same seed can replay the draws and results can be compared exactly; only the test of
 * equal likelihood relies on counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/extensions/ListExtensions.h"

namespace framework {
namespace {

using namespace ListExtensions;

TEST(ListExtensions, GetAndRemoveTakesTheElementOrFailsWithTheListsRangeError) {
    std::vector<std::string> list = {"a", "b", "c"};
    EXPECT_EQ(GetAndRemove(list, 1), "b");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c"}));
    // Two elements are left, so index 2 is the first one past the end.
    EXPECT_THROW(GetAndRemove(list, 2), std::out_of_range);
    EXPECT_THROW(GetAndRemove(list, -1), std::out_of_range);
    EXPECT_EQ(list.size(), 2u) << "a failed call changes nothing";
    EXPECT_EQ(GetLastAndRemove(list), "c");
    EXPECT_EQ(list, std::vector<std::string>{"a"});

    std::deque<int> queue = {4, 5};
    EXPECT_EQ(GetLastAndRemove(queue), 5);
}

TEST(ListExtensions, EmptyListsFailWithListIsEmpty) {
    engine::Random random(7);
    std::vector<int> empty;
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // two closures have different types and the braced list has no common element type.
    for (auto call : {+[](std::vector<int>&l, engine::Random&) { GetLastAndRemove(l); },
                      +[](std::vector<int>&l, engine::Random&r) { GetRandomAndRemove(l, r); }}) {
        try {
            call(empty, random);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.ParamName(), "List is empty");
        }
    }
    Shuffle(empty, random);
    EXPECT_TRUE(empty.empty());
    engine::Random untouched(7);
    // The generator also went through the failing random removal above, so equal draws show that
    // this call consumed nothing either.
    EXPECT_EQ(random.Range(0, 1000), untouched.Range(0, 1000)) << "an empty shuffle draws nothing";
}

TEST(ListExtensions, ShuffleDrawsFromTheShrinkingRestInTurn) {
    // The k-th draw is uniform in [0, n - k): replay the same seed's draws by hand.
    engine::Random random(42);
    engine::Random replay(42);
    std::vector<int> list = {10, 11, 12, 13, 14, 15};
    std::vector<int> rest = list;
    std::vector<int> expected;
    while (!rest.empty()) {
        // The upper bound has to be exclusive, because the draw is used directly as an index into
        // `rest`.
        const int r = replay.Range(0, static_cast<int>(rest.size()));
        expected.push_back(rest[static_cast<size_t>(r)]);
        rest.erase(rest.begin() + r);
    }
    Shuffle(list, random);
    EXPECT_EQ(list, expected);
}

TEST(ListExtensions, EveryOrderIsAboutEquallyLikely) {
    engine::Random random(3);
    std::map<std::vector<int>, int> seen;
    constexpr int Rounds = 6000;
    for (int i = 0; i < Rounds; ++i) {
        std::vector<int> list = {1, 2, 3};
        Shuffle(list, random);
        ++seen[list];
    }
    // Three elements have 3! = 6 orders, so each is expected about 1000 times; the fixed seed
    // makes the counts repeatable.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, Rounds / 6, 150) << order[0] << order[1] << order[2];
}

}  // namespace
}  // namespace framework
