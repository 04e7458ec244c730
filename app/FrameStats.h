#pragma once
// Frame-time statistics of a run, printed by --stats. Frame times are kept to the microsecond as
// one count per distinct value, so that an hours-long run holds a few thousand entries rather
// than one per frame.
#include <cstdint>
#include <map>
#include <string>

namespace app {

class FrameStats {
public:
    void Add(double milliseconds);
    int64_t Count() const { return _count; }
    /// The middle sample (the mean of the two middle ones for an even count); 0 when empty.
    double Median() const;
    /// The nearest-rank 95th percentile: the smallest sample not below 95% of the samples.
    double Percentile95() const;
    double Max() const { return _max; }
    /// The lines --stats prints.
    std::string Report() const;

private:
    /// The sample of 1-based `rank` in ascending order, to the microsecond.
    double AtRank(int64_t rank) const;

    std::map<int64_t, int64_t> _framesByMicroseconds;
    int64_t _count = 0;
    double _max = 0.0;
};

}  // namespace app
