#pragma once
// Haptics in a page: each pattern's pulse as one navigator.vibrate call, where the browser offers
// vibration (phones' browsers mostly do; desktop ones do not).
#include "engine/platform/HapticsBackend.h"

namespace engine {

class BrowserVibration : public HapticsBackend {
public:
    /// The browser has navigator.vibrate.
    static bool Available();
    void Play(const HapticRequest& request) override;
};

}  // namespace engine
