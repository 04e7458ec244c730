#include <gtest/gtest.h>

#include "app/MemoryStats.h"

namespace app {
namespace {

TEST(MemoryStats, SamplesFallOnFixedFramesAndTheReportShowsTheLastQuarter) {
    MemoryStats stats;
    EXPECT_EQ(stats.Report(), "") << "no samples, no lines";
    // Eight samples over 4,800 frames; the frames between samples and the missing figure
    // (0 kB, where the platform cannot tell) are not recorded.
    const int64_t kilobytes[] = {900, 1000, 1200, 1100, 1150, 1150, 1300, 1180};
    for (int64_t frame = 1; frame <= 8 * MemoryStats::FramesPerSample; ++frame) {
        const bool sampled = frame % MemoryStats::FramesPerSample == 0;
        stats.AddAtFrame(frame, sampled ? kilobytes[frame / MemoryStats::FramesPerSample - 1] : 5000);
        stats.AddAtFrame(frame, 0);
    }
    EXPECT_EQ(stats.Count(), 8u);
    EXPECT_EQ(stats.Report(),
              "resident memory samples: 8\nresident memory peak: 1300 kB\n"
              "resident memory last quarter: first 1300 kB, max 1300 kB\n");
    // The last quarter starts at the tenth of twelve samples.
    for (const int64_t frame : {9, 10, 11, 12})
        stats.AddAtFrame(frame * MemoryStats::FramesPerSample, frame == 12 ? 1400 : 1200 + frame);
    EXPECT_EQ(stats.Report(),
              "resident memory samples: 12\nresident memory peak: 1400 kB\n"
              "resident memory last quarter: first 1210 kB, max 1400 kB\n");
}

}  // namespace
}  // namespace app
