#include <gtest/gtest.h>

#include <optional>

#include "game/core/KeptClear.h"

namespace game::test {
namespace {

TEST(KeptClear, ABoxOnTheAreaTakesTheShortestMoveOffItThatStaysInTheRoom) {
    // The hint stands at the bottom middle of an 800 x 1000 room.
    KeptClear::Set(KeptClear::Area{{300.f, 700.f}, {500.f, 900.f}});
    const glm::vec2 roomLow{0.f, 100.f};
    const glm::vec2 roomHigh{800.f, 1000.f};
    struct Case {
        glm::vec2 low, high, move;
        const char* what;
    };
    const Case cases[] = {
        {{50.f, 300.f}, {150.f, 400.f}, {0.f, 0.f}, "clear of it: stays"},
        {{350.f, 650.f}, {450.f, 750.f}, {0.f, -50.f}, "on its top edge: up"},
        {{450.f, 800.f}, {550.f, 900.f}, {50.f, 0.f}, "on its right edge: right"},
        {{0.5f, 650.f}, {320.f, 790.f}, {0.f, -90.f}, "at the room's edge up to rounding: still up"},
        {{250.f, 150.f}, {550.f, 850.f}, {250.f, 0.f}, "too tall to go up: aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<glm::vec2> move = KeptClear::MoveOutOf(c.low, c.high, roomLow, roomHigh);
        ASSERT_TRUE(move);
        EXPECT_NEAR(move->x, c.move.x, 1e-4f);
        EXPECT_NEAR(move->y, c.move.y, 1e-4f);
    }
    // Sideways only away from the middle column: a box left of it may go left but not right.
    EXPECT_EQ(KeptClear::MoveOutOf({250.f, 150.f}, {550.f, 850.f}, roomLow, roomHigh, 700.f),
              glm::vec2(-250.f, 0.f));
    EXPECT_EQ(KeptClear::MoveOutOf({250.f, 150.f}, {550.f, 850.f}, {100.f, 100.f}, roomHigh, 700.f),
              std::nullopt)
        << "no room that way: no move";
    // No move keeps it in the room; with no area it stays.
    EXPECT_EQ(KeptClear::MoveOutOf({0.f, 100.f}, {800.f, 1000.f}, roomLow, roomHigh), std::nullopt);
    KeptClear::Set(std::nullopt);
    EXPECT_EQ(KeptClear::MoveOutOf({350.f, 650.f}, {450.f, 750.f}, roomLow, roomHigh), glm::vec2(0.f));
}

}  // namespace
}  // namespace game::test
