/*
 * Fills the process-wide type registry from the framework, engine and game modules in one call,
 * which has to come before a scene or prefab naming those types is loaded.
 */
#pragma once
// Registers every type the game's scenes and prefabs name, for tests that load them.
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "framework/data/FrameworkDataTypes.h"
#include "game/hunting/HuntingTypes.h"
#include "game/territory/TerritoryTypes.h"

namespace testing_support {

// The framework audio types are not requested here; a test that needs them calls
// framework::RegisterFrameworkAudioTypes itself, as the settings panel tests do.
inline void RegisterGameTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    framework::RegisterFrameworkCoreTypes(registry);
    framework::RegisterFrameworkDataTypes(registry);
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAnimTypes(registry);
    engine::RegisterAudioTypes(registry);
    game::RegisterHuntingTypes(registry);
    game::RegisterTerritoryTypes(registry);
}

}  // namespace testing_support
