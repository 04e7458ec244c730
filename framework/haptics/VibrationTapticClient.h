#pragma once
// The haptics back end of the framework: each kind of pulse is one pattern of the haptics
// library, played with a fallback to a plain vibration and without game-controller rumble.
#include "engine/platform/HapticsBackend.h"
#include "framework/core/TapticClient.h"

namespace framework {

class VibrationTapticClient final : public TapticClient {
public:
    /// The library's pattern for a kind; a value outside the kinds gives None.
    static engine::HapticPattern PatternOf(TapticType tapticType);

    /// Android, then iPhone; nothing consults it before calling.
    std::vector<RuntimePlatform> AvailablePlatforms() const override;
    void Call(TapticType tapticType) override;
};

}  // namespace framework
