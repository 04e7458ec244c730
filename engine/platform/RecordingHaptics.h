#pragma once
// Keeps every play call in order and makes no pulse: the back end without a device, and the one
// tests read.
#include <vector>

#include "engine/platform/HapticsBackend.h"

namespace engine {

class RecordingHaptics : public HapticsBackend {
public:
    void Play(const HapticRequest& request) override { _pulses.push_back(request); }

    /// Every request played so far, oldest first.
    const std::vector<HapticRequest>& Pulses() const { return _pulses; }
    void Clear() { _pulses.clear(); }

private:
    std::vector<HapticRequest> _pulses;
};

}  // namespace engine
