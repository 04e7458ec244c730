/*
 * Claims the single manager instance and passes pulses from it to the settings' client.
 */
#include "framework/haptics/TapticManager.h"

#include "engine/core/World.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/core/PersistentSingleton.h"

namespace framework {

engine::Ref<TapticManager> TapticManager::_instance;

void TapticManager::Awake() {
    engine::World& world = GetWorld();
    // A duplicate that loses the claim stops here, with its client unset.
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::DeactivateAndDestroy)) return;
    // Taken once, so a later change of client in the settings does not reach this manager.
    _tapticClient = OrvaneSettings::Instance(world)->optionalManagers.tapticClient;
}

void TapticManager::Call(TapticType tapticType) {
    if (!OrvaneSettings::Instance(GetWorld())->optionalManagers.tapticEnabled) return;
    if (TapticClient* client = _tapticClient.Get()) client->Call(tapticType);
}

}  // namespace framework
