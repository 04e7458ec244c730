/*
 * Collects positive memory readings in frame order and sums them up as a peak and the growth over
 * the last quarter.
 */
#include "app/MemoryStats.h"

#include <algorithm>
#include <cstdio>

namespace app {

void MemoryStats::AddAtFrame(int64_t frame, int64_t kilobytes) {
    // Frame 0 counts as a sample frame, since 0 % 600 is 0.
    if (!IsSampleFrame(frame) || kilobytes <= 0) return;
    _kilobytes.push_back(kilobytes);
}

std::string MemoryStats::Report() const {
    // With at least one sample, size * 3 / 4 stays below the size, so the quarter is never empty:
    // 8 samples start it at index 6, a single one at index 0.
    if (_kilobytes.empty()) return {};
    // The last quarter shows growth once start-up and loading are over.
    const auto lastQuarter = _kilobytes.begin() + static_cast<std::ptrdiff_t>(_kilobytes.size() * 3 / 4);
    char text[256];
    std::snprintf(text, sizeof text,
                  "resident memory samples: %zu\nresident memory peak: %lld kB\n"
                  "resident memory last quarter: first %lld kB, max %lld kB\n",
                  _kilobytes.size(),
                  static_cast<long long>(*std::max_element(_kilobytes.begin(), _kilobytes.end())),
                  static_cast<long long>(*lastQuarter),
                  static_cast<long long>(*std::max_element(lastQuarter, _kilobytes.end())));
    return text;
}

}  // namespace app
