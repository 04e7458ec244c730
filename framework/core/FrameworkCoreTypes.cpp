/*
 * Makes three settings records known to a type registry as assets and four managers as components.
 */
#include "framework/core/FrameworkCoreTypes.h"

#include "engine/core/Reflection.h"
#include "framework/core/EditorSettings.h"
#include "framework/core/InputController.h"
#include "framework/core/MonoHelpers.h"
#include "framework/core/NetworkManager.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/core/TimeManager.h"

namespace framework {

void RegisterFrameworkCoreTypes(engine::TypeRegistry& registry) {
    registry.RegisterAsset<OrvaneSettings>("OrvaneSettings");
    registry.RegisterAsset<ScreenshotToolSettings>("ScreenshotToolSettings");
    registry.RegisterAsset<OrvaneEditorSettings>("OrvaneEditorSettings");
    // The boot looks these four up by exactly these names and accepts only components; under
    // another name, a manager would be logged as not registered and left out.
    registry.RegisterComponent<TimeManager>("TimeManager");
    registry.RegisterComponent<MonoHelpers>("MonoHelpers");
    registry.RegisterComponent<InputController>("InputController");
    registry.RegisterComponent<NetworkManager>("NetworkManager");
}

}  // namespace framework
