#pragma once
// The game's haptic pulses: one through the framework's haptics manager (when the boot made
// one), unless the player has turned vibration off in the settings (the saved Vibration switch,
// read at each pulse).
#include "framework/core/TapticClient.h"

namespace game {

void Pulse(framework::TapticType type);

}  // namespace game
