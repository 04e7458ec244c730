/*
 * Looks the store up on each call; one added here serves later callers too.
 */
#include "engine/prefs/Preferences.h"

#include "engine/core/World.h"

namespace engine {

PreferenceStore& Preferences::Of(World& world) {
    if (auto* preferences = world.GetSystem<Preferences>()) return preferences->Store();
    return world.AddSystem<Preferences>().Store();
}

}  // namespace engine
