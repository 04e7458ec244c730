#pragma once
// Frame-time statistics of a run, printed by --stats.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

class FrameStats {
public:
    void Add(double milliseconds) { _samples.push_back(milliseconds); }
    int64_t Count() const { return static_cast<int64_t>(_samples.size()); }
    /// The middle sample (the mean of the two middle ones for an even count); 0 when empty.
    double Median() const;
    /// The nearest-rank 95th percentile: the smallest sample not below 95% of the samples.
    double Percentile95() const;
    double Max() const;
    /// The lines --stats prints.
    std::string Report() const;

private:
    std::vector<double> Sorted() const;

    std::vector<double> _samples;
};

}  // namespace app
