#pragma once
// The win screen: each time it is shown it plays its particles, fades in the tap-to-continue
// hint, unfolds the banner and pulses the title, and shows the area-unlocked note (when it has
// one) after 2 s. The full-screen continue button raises onContinueClick, only while shown.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneEvent.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/territory/ResultScreenIntro.h"

namespace game {

class WinScreen : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_winParticle", &WinScreen::_winParticle)
            .Field("_winBg", &WinScreen::_winBg)
            .Field("_winText", &WinScreen::_winText)
            .Field("_tapToContinueText", &WinScreen::_tapToContinueText)
            .Field("_continueButton", &WinScreen::_continueButton)
            .Field("_unlockLocation", &WinScreen::_unlockLocation)
            .Field("onContinueClick", &WinScreen::onContinueClick);
    }

    /// The button that dismisses the screen; none when unset or destroyed.
    engine::Button* ContinueButton() const { return _continueButton.Get(); }
    /// The area-unlocked note; none when the screen has no note.
    engine::CanvasGroup* UnlockLocation() const { return _unlockLocation.Get(); }

    /// Raises onContinueClick.
    void OnContinueButtonClickHandler();

    void OnEnable() override;
    void OnDisable() override;

    /// Raised when the continue button is clicked; the scene's wiring decides what follows.
    engine::SceneEvent<> onContinueClick;

private:
    engine::Ref<engine::ParticleSystem> _winParticle;
    engine::Ref<engine::RectTransform> _winBg;
    engine::Ref<engine::Text> _winText;
    engine::Ref<engine::CanvasGroup> _tapToContinueText;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::CanvasGroup> _unlockLocation;

    engine::Event<>::HandlerId _clickHandler = 0;
    ResultScreenIntro _intro;
};

}  // namespace game
