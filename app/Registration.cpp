/*
 * Fills the process-wide type registry by calling each library's own registration function, engine
 * first, then framework, then game. The registry is the one ComponentTypeName searches, so names
 * registered here can appear in the object dump.
 */
#include "app/Registration.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/audio/FrameworkAudioTypes.h"
#include "framework/boot/FrameworkBootTypes.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "framework/data/FrameworkDataTypes.h"
#include "framework/haptics/FrameworkHapticsTypes.h"
#include "framework/json/FrameworkJsonTypes.h"
#include "framework/pools/FrameworkPoolTypes.h"
#include "framework/scenes/FrameworkSceneTypes.h"
#include "game/hunting/HuntingTypes.h"
#include "game/territory/TerritoryTypes.h"

namespace app {
// Each call receives the same registry by reference, so the calls differ only in what they add. A
// new library needs its header above and its call here, placed after the libraries it builds on.
void RegisterAllTypes() {
    // Each library's registration, bottom layer first.
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterAnimTypes(registry);
    engine::RegisterUiTypes(registry);
    engine::RegisterAudioTypes(registry);
    // The framework's libraries follow once the engine's are all in.
    framework::RegisterFrameworkCoreTypes(registry);
    framework::RegisterFrameworkJsonTypes(registry);
    framework::RegisterFrameworkHapticsTypes(registry);
    framework::RegisterFrameworkSceneTypes(registry);
    framework::RegisterFrameworkBootTypes(registry);
    framework::RegisterFrameworkDataTypes(registry);
    framework::RegisterFrameworkPoolTypes(registry);
    framework::RegisterFrameworkAudioTypes(registry);
    // The game's types come last, as the top layer.
    game::RegisterHuntingTypes(registry);
    game::RegisterTerritoryTypes(registry);
}

}  // namespace app
