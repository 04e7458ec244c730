/*
 * Keeps samples as a histogram in an ordered map, from which the median and percentile are read by
 * rank; only the maximum is kept unrounded.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

void FrameStats::Add(double milliseconds) {
    ++_framesByMicroseconds[std::llround(milliseconds * 1000.0)];
    _max = _count == 0 ? milliseconds : std::max(_max, milliseconds);
    ++_count;
}

double FrameStats::AtRank(int64_t rank) const {
    int64_t below = 0;
    for (const auto& [microseconds, frames] : _framesByMicroseconds) {
        // Counts the samples up to and including this key: with 3 at 16000 and 2 at 17000, rank 4
        // gives 17.0 ms.
        below += frames;
        if (below >= rank) return static_cast<double>(microseconds) / 1000.0;
    }
    return 0.0;
}

double FrameStats::Median() const {
    if (_count == 0) return 0.0;
    const int64_t middle = _count / 2;
    // Five samples read rank 3; four average ranks 2 and 3.
    return _count % 2 ? AtRank(middle + 1) : (AtRank(middle) + AtRank(middle + 1)) / 2.0;
}

double FrameStats::Percentile95() const {
    // For 10 samples the rank below is 1049 / 100 = 10; for 100 it is 95.
    if (_count == 0) return 0.0;
    // ceil(0.95 n), in whole numbers.
    return AtRank((95 * _count + 99) / 100);
}

std::string FrameStats::Report() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "frames: %lld\nframe time median: %.3f ms\nframe time 95th percentile: %.3f ms\n"
                  "frame time max: %.3f ms\n",
                  static_cast<long long>(Count()), Median(), Percentile95(), Max());
    return text;
}

}  // namespace app
