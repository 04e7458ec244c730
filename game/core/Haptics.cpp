/*
 * Sends one haptic pulse, checking the saved switch first; without a data manager the switch is
 * skipped and the pulse still goes.
 */
#include "game/core/Haptics.h"

#include "framework/data/DataManager.h"
#include "framework/haptics/TapticManager.h"

namespace game {

void Pulse(framework::TapticType type) {
    if (framework::DataManager* data = framework::DataManager::Instance();
        data && !data->DataContainer().Vibration())
        return;
    if (framework::TapticManager* taptic = framework::TapticManager::Instance()) taptic->Call(type);
}

}  // namespace game
