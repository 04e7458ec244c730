/*
 * Each enable stops the last intro, connects the button and hands the tweens and the delayed call
 * to _intro, so that OnDisable has a single object to stop.
 */
#include "game/territory/WinScreen.h"

#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"

namespace game {
namespace {

constexpr float kHintFade = 0.5f;
constexpr float kUnlockDelay = 2.f;
constexpr float kUnlockFade = 0.15f;

}  // namespace

void WinScreen::OnContinueButtonClickHandler() {
    onContinueClick();
}

void WinScreen::OnEnable() {
    _intro.Stop();
    _clickHandler = _continueButton->OnClick().Add([this] { OnContinueButtonClickHandler(); });
    _winParticle->Play();

    _tapToContinueText->SetAlpha(0.f);
    _intro.Keep(engine::TweenAlpha(*_tapToContinueText, 1.f, kHintFade).SetEase(engine::Ease::Linear));
    _intro.Play(*this, _winBg->GetTransform(), _winText->GetTransform());

    if (_unlockLocation) {
        engine::Ref<engine::CanvasGroup> note = _unlockLocation;
        // The fade is created inside the call, once the wait ends, and is kept as well; the note
        // is tested again because it may be destroyed during those 2 s.
        _intro.Keep(engine::Tweens(GetWorld()).DelayedCall(*this, kUnlockDelay, [this, note] {
            // Faded from whatever alpha the note has; it is expected to start hidden.
            if (note) _intro.Keep(engine::TweenAlpha(*note, 1.f, kUnlockFade).SetEase(engine::Ease::Linear));
        }));
    }
}

void WinScreen::OnDisable() {
    if (engine::Button* button = _continueButton.Get()) button->OnClick().Remove(_clickHandler);
    _intro.Stop();
}

}  // namespace game
