/*
 * Maps a haptic pattern to a fixed strength and length for back ends that can only rumble or
 * vibrate.
 */
#include "engine/platform/HapticsBackend.h"

namespace engine {

HapticPulse PulseOf(HapticPattern pattern) {
    // Short and light for interface feedback, longer for notifications, stronger for impacts.
    switch (pattern) {
        case HapticPattern::Selection:
            return {0.20f, 10};
        case HapticPattern::Success:
            return {0.50f, 40};
        case HapticPattern::Warning:
            return {0.60f, 60};
        case HapticPattern::Failure:
            return {0.80f, 80};
        case HapticPattern::LightImpact:
            return {0.30f, 15};
        case HapticPattern::MediumImpact:
            return {0.55f, 25};
        case HapticPattern::HeavyImpact:
            return {0.85f, 35};
        // Strongest of the impacts yet shorter than the medium and heavy ones.
        case HapticPattern::RigidImpact:
            return {1.00f, 20};
        case HapticPattern::SoftImpact:
            return {0.40f, 30};
        case HapticPattern::None:
            break;
    }
    // Reached by None or a number outside the enum; BrowserVibration skips a zero length.
    return {0.0f, 0};
}

}  // namespace engine
