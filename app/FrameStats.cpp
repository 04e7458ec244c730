#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace app {

std::vector<double> FrameStats::Sorted() const {
    std::vector<double> sorted = _samples;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

double FrameStats::Median() const {
    if (_samples.empty()) return 0.0;
    const std::vector<double> sorted = Sorted();
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
}

double FrameStats::Percentile95() const {
    if (_samples.empty()) return 0.0;
    const std::vector<double> sorted = Sorted();
    // ceil(0.95 n), in whole numbers.
    const size_t rank = (95 * sorted.size() + 99) / 100;
    return sorted[rank - 1];
}

double FrameStats::Max() const {
    return _samples.empty() ? 0.0 : *std::max_element(_samples.begin(), _samples.end());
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
