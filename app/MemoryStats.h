#pragma once
// Resident-memory statistics of a run, printed by --stats: samples taken every so many frames
// from inside the run, so that a run has as many samples for the same frames on any machine.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

class MemoryStats {
public:
    /// Frames between two samples (ten seconds of play at 60 frames a second).
    static constexpr int64_t FramesPerSample = 600;

    /// Whether `frame` falls on a sample, so that the caller reads the figure only then.
    static bool IsSampleFrame(int64_t frame) { return frame % FramesPerSample == 0; }
    /// Records `kilobytes` when `frame` falls on a sample; 0 kilobytes (no figure) is skipped.
    void AddAtFrame(int64_t frame, int64_t kilobytes);
    size_t Count() const { return _kilobytes.size(); }
    /// The lines --stats prints; none without samples.
    std::string Report() const;

private:
    std::vector<int64_t> _kilobytes;
};

}  // namespace app
