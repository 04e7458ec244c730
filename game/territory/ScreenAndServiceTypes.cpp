/*
 * Enters the components of the result screens, menus, hints, feedback and services in the type
 * registry, each under its class name without the namespace. The headers above supply the full
 * class definitions that the template calls work on.
 */
#include "game/territory/ScreenAndServiceTypes.h"

#include "engine/core/Reflection.h"
#include "game/territory/AnalyticsManager.h"
#include "game/territory/AreaUnlockedScreen.h"
#include "game/territory/CameraShake.h"
#include "game/territory/FullScreenPanel.h"
#include "game/territory/GameFeedback.h"
#include "game/territory/LoseScreen.h"
#include "game/territory/Modal.h"
#include "game/territory/MoveHint.h"
#include "game/territory/PauseMenu.h"
#include "game/territory/ProgressBar.h"
#include "game/territory/Rotation.h"
#include "game/territory/Services.h"
#include "game/territory/SettingsPanel.h"
#include "game/territory/Switch.h"
#include "game/territory/WinScreen.h"
#include "game/territory/ZoneShortfallLabel.h"

namespace game {

void RegisterScreenAndServiceTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<WinScreen>("WinScreen");
    // Its ResultScreenIntro is a plain member, not a component, so it gets no entry of its own.
    registry.RegisterComponent<LoseScreen>("LoseScreen");
    registry.RegisterComponent<ProgressBar>("ProgressBar");
    registry.RegisterComponent<Switch>("Switch");
    registry.RegisterComponent<CameraShake>("CameraShake");
    registry.RegisterComponent<Rotation>("Rotation");
    registry.RegisterComponent<SettingsPanel>("SettingsPanel");
    // Its reflected fields include a reference to a SettingsPanel, which is registered just above.
    registry.RegisterComponent<PauseMenu>("PauseMenu");
    registry.RegisterComponent<GameFeedback>("GameFeedback");
    registry.RegisterComponent<MoveHint>("MoveHint");
    registry.RegisterComponent<FullScreenPanel>("FullScreenPanel");
    // Only its two buttons are reflected; the stack of open modals and the covered flag are
    // run-time state.
    registry.RegisterComponent<Modal>("Modal");
    registry.RegisterComponent<ZoneShortfallLabel>("ZoneShortfallLabel");
    registry.RegisterComponent<AreaUnlockedScreen>("AreaUnlockedScreen");
    registry.RegisterComponent<Services>("Services");
    registry.RegisterComponent<AnalyticsManager>("AnalyticsManager");
}

}  // namespace game
