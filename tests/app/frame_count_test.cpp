/*
 * Checks the conversion of seconds to whole frames at several rates.
 */
#include <gtest/gtest.h>

#include "app/App.h"

namespace app {
namespace {

TEST(FramesFor, SecondsGiveTheirFrameCountExactly) {
    struct Case {
        double seconds;
        int rate;
        int64_t frames;
    };
    // A part frame is not cut off: 0.01 s at 60 is 0.6 frames and gives 1, and 1.01 s is 60.6 and
    // gives 61.
    const Case cases[] = {
        {1800.0, 60, 108000}, {10.0, 60, 600}, {0.1, 60, 6}, {1.0 / 3.0, 60, 20}, {86400.0, 60, 5184000},
        {0.01, 60, 1},        {1.01, 60, 61},  {0.0, 60, 0}, {7.3, 30, 219},      {2.5, 144, 360},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FramesFor(c.seconds, c.rate), c.frames) << c.seconds << " s at " << c.rate;
}

}  // namespace
}  // namespace app
