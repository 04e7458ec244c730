/*
 * Tables duration and progress against the expected label text, with progress below 0 or above 1
 * and a zero duration among the rows.
 */
#include <gtest/gtest.h>

#include "game/hunting/AimSecondsLabel.h"

namespace game {
namespace {

TEST(AimSecondsLabel, ShowsTheSecondsLeftRoundedUpToTheTenth) {
    struct Case {
        float duration, progress;
        const char* text;
    };
    // 1.5 s at 0.34 leaves 0.99 s, shown as 1.0s; progress -1 counts as 0 and 1.5 as 1.
    for (const Case& c : {Case{2.f, 0.f, "2.0s"}, Case{2.f, 0.5f, "1.0s"}, Case{1.5f, 0.34f, "1.0s"},
                          Case{2.f, 0.99f, "0.1s"}, Case{2.f, 1.f, "0.0s"}, Case{2.f, 1.5f, "0.0s"},
                          Case{2.f, -1.f, "2.0s"}, Case{0.f, 0.3f, "0.0s"}}) {
        EXPECT_EQ(AimSecondsLabel::Format(c.duration, c.progress), c.text)
            << c.duration << " s at " << c.progress;
    }
}

}  // namespace
}  // namespace game
