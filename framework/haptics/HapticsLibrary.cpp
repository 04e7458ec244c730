/*
 * Finds the world's haptics library or, when there is none yet, adds one around the platform's
 * back end.
 */
#include "framework/haptics/HapticsLibrary.h"

#include "engine/core/World.h"

namespace framework {

HapticsLibrary& HapticsLibrary::Of(engine::World& world) {
    if (auto* library = world.GetSystem<HapticsLibrary>()) return *library;
    return world.AddSystem<HapticsLibrary>(engine::CreateHapticsBackend());
}

}  // namespace framework
