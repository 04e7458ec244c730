/*
 * Feeds known samples to FrameStats and compares the median, 95th percentile and maximum with
 * figures worked out by hand, then checks the text report.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/FrameStats.h"

namespace app {
namespace {

FrameStats StatsOf(const std::vector<double>& samples) {
    FrameStats stats;
    for (double s : samples)
        stats.Add(s);
    return stats;
}

TEST(FrameStats, MedianPercentileAndMaxOfUnsortedSamples) {
    struct Case {
        std::vector<double> samples;
        double median, p95, max;
    };
    std::vector<double> twenty;
    for (int i = 20; i >= 1; --i)
        twenty.push_back(i);  // 20 down to 1
    std::vector<double> hundredOne;
    // Odd i gives itself and even i gives 102 - i (2 gives 100, 100 gives 2), so each value from 1
    // to 101 occurs once.
    for (int i = 1; i <= 101; ++i)
        hundredOne.push_back(i % 2 ? i : 102 - i);  // 1..101 shuffled
    const std::vector<Case> cases = {
        {{}, 0, 0, 0},
        {{4}, 4, 4, 4},
        {{3, 1, 2}, 2, 3, 3},
        {{4, 1, 3, 2}, 2.5, 4, 4},
        {twenty, 10.5, 19, 20},     // rank ceil(0.95 * 20) = 19 exactly, not 20
        {hundredOne, 51, 96, 101},  // rank ceil(0.95 * 101) = 96
    };
    for (const Case& c : cases) {
        const FrameStats stats = StatsOf(c.samples);
        SCOPED_TRACE(c.samples.size());
        EXPECT_EQ(stats.Count(), static_cast<int64_t>(c.samples.size()));
        EXPECT_DOUBLE_EQ(stats.Median(), c.median);
        EXPECT_DOUBLE_EQ(stats.Percentile95(), c.p95);
        EXPECT_DOUBLE_EQ(stats.Max(), c.max);
    }
}

TEST(FrameStats, AnHourOfFramesHoldsOneEntryPerDistinctMicrosecond) {
    // 216,000 frames of 50 distinct times: the figures are those of the samples, to the
    // microsecond, whatever the run's length.
    FrameStats stats;
    // The times run from 0.1002 to 0.1492 ms, and each occurs 216,000 / 50 = 4,320 times.
    for (int frame = 0; frame < 216'000; ++frame)
        stats.Add(0.1 + 0.001 * (frame % 50) + 0.0002);
    EXPECT_EQ(stats.Count(), 216'000);
    // The middle ranks 108,000 and 108,001 fall on 0.1242 and 0.1252, held as 0.124 and 0.125;
    // their mean is 0.1245.
    EXPECT_DOUBLE_EQ(stats.Median(), 0.1245);
    // Rank 205,200 / 4,320 = 47.5, so the 48th distinct time, 0.1472, held as 0.147.
    EXPECT_DOUBLE_EQ(stats.Percentile95(), 0.147);
    EXPECT_DOUBLE_EQ(stats.Max(), 0.1492) << "the max is kept exactly";
}

TEST(FrameStats, ReportNamesEveryFigureInMilliseconds) {
    EXPECT_EQ(StatsOf({0.5, 0.25, 2.0}).Report(),
              "frames: 3\nframe time median: 0.500 ms\nframe time 95th percentile: 2.000 ms\n"
              "frame time max: 2.000 ms\n");
}

}  // namespace
}  // namespace app
