#pragma once
// The haptics library seen by the framework: play one numbered pattern. Back ends: a rumble on
// an SDL haptic device where one exists, the browser's vibration in a page, else a recording one
// (also what tests use).
#include <cstdint>
#include <memory>

namespace engine {

/// The library's patterns, by number.
enum class HapticPattern {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};

/// One play call with the library's arguments.
struct HapticRequest {
    HapticPattern pattern = HapticPattern::None;
    /// Devices without haptic patterns play a plain vibration instead of nothing.
    bool fallbackToVibration = true;
    bool rumbleController = false;
    int controllerId = -1;
};

/// How a pattern feels as a plain rumble: strength in 0..1 and length.
struct HapticPulse {
    float strength;
    std::uint32_t milliseconds;
};

/// The rumble that stands in for a pattern; None is no pulse at all (zero strength and length).
HapticPulse PulseOf(HapticPattern pattern);

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    /// Plays the request's pattern and returns at once. Main thread only.
    virtual void Play(const HapticRequest& request) = 0;
};

/// The platform's device back end (an SDL haptic device; the browser's vibration) where there is
/// one, else a recording one.
std::unique_ptr<HapticsBackend> CreateHapticsBackend();

}  // namespace engine
