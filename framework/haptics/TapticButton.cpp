/*
 * Ties a button's click event to the haptics manager from Awake until OnDestroy, looking the
 * manager up afresh at each click.
 */
#include "framework/haptics/TapticButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "framework/haptics/TapticManager.h"

namespace framework {

void TapticButton::Awake() {
    _button = GetComponent<engine::Button>();
    if (!_button) {
        engine::Log::Warning("TapticButton on '" + GetGameObject().Name() + "' has no Button to listen to");
        return;
    }
    _clickHandler = _button->OnClick().Add([this] { OnClick(); });
}

void TapticButton::OnDestroy() {
    // The handler captures this component, so it must not outlive it; a button never found or
    // already gone gives null.
    if (engine::Button* button = _button.Get()) button->OnClick().Remove(_clickHandler);
}

void TapticButton::OnClick() {
    if (TapticManager* manager = TapticManager::Instance()) manager->Call(_tapticType);
}

}  // namespace framework
