/*
 * Enters three component types into the registry it is given, keeping no state of its own.
 */
#include "framework/scenes/FrameworkSceneTypes.h"

#include "engine/core/Reflection.h"
#include "framework/scenes/FirstSceneLoadExampleCondition.h"
#include "framework/scenes/LoadingScreen.h"
#include "framework/scenes/SceneManager.h"

namespace framework {

void RegisterFrameworkSceneTypes(engine::TypeRegistry& registry) {
    // Each name is a literal, so renaming a class leaves its registered name unchanged.
    registry.RegisterComponent<LoadingScreen>("LoadingScreen");
    registry.RegisterComponent<SceneManager>("SceneManager");
    registry.RegisterComponent<FirstSceneLoadExampleCondition>("FirstSceneLoadExampleCondition");
}

}  // namespace framework
