/*
 * Enters the settings assets and the framework's components into a type registry, each under a
 * fixed string. The boot creates its managers by looking up such strings in the global registry,
 * so registration there has to come before the Initializer awakes.
 */
#include "framework/core/FrameworkCoreTypes.h"

#include "engine/core/Reflection.h"
#include "framework/core/EditorSettings.h"
#include "framework/core/Initializer.h"
#include "framework/core/InputController.h"
#include "framework/core/JsonManager.h"
#include "framework/core/LoadingScreen.h"
#include "framework/core/MonoHelpers.h"
#include "framework/core/NetworkManager.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/core/SceneManager.h"
#include "framework/core/TapticButton.h"
#include "framework/core/TapticManager.h"
#include "framework/core/TimeManager.h"
#include "framework/core/VibrationTapticClient.h"

namespace framework {

void RegisterFrameworkCoreTypes(engine::TypeRegistry& registry) {
    registry.RegisterAsset<OrvaneSettings>("OrvaneSettings");
    registry.RegisterAsset<ScreenshotToolSettings>("ScreenshotToolSettings");
    registry.RegisterAsset<OrvaneEditorSettings>("OrvaneEditorSettings");
    registry.RegisterComponent<Initializer>("Initializer");
    registry.RegisterComponent<LoadingScreen>("LoadingScreen");
    // The manager names must match the strings in Initializer::ManagerOrder exactly; on a mismatch
    // the boot logs an error and carries on without that manager. DataManager and the three audio
    // managers in that order are not entered by this function, so they need their own registration
    // before the boot.
    registry.RegisterComponent<TimeManager>("TimeManager");
    registry.RegisterComponent<JsonManager>("JsonManager");
    registry.RegisterComponent<SceneManager>("SceneManager");
    registry.RegisterComponent<MonoHelpers>("MonoHelpers");
    registry.RegisterComponent<ExtendedJsonClient>("ExtendedJsonClient");
    registry.RegisterComponent<EngineJsonClient>("EngineJsonClient");
    registry.RegisterComponent<FirstSceneLoadExampleCondition>("FirstSceneLoadExampleCondition");
    registry.RegisterComponent<InputController>("InputController");
    registry.RegisterComponent<NetworkManager>("NetworkManager");
    registry.RegisterComponent<TapticManager>("TapticManager");
    registry.RegisterComponent<VibrationTapticClient>("VibrationTapticClient");
    registry.RegisterComponent<TapticButton>("TapticButton");
}

}  // namespace framework
