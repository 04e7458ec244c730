/*
 * Showing attaches the click handler and starts the intro, and hiding undoes both, so repeated
 * showings do not stack handlers or tweens.
 */
#include "game/territory/LoseScreen.h"

#include "engine/ui/UiTweens.h"

namespace game {
namespace {

constexpr float kFade = 0.5f;

}  // namespace

void LoseScreen::OnRestartButtonClickHandler() {
    onRestartClick();
}

void LoseScreen::OnEnable() {
    _intro.Stop();
    _clickHandler = _restartButton->OnClick().Add([this] { OnRestartButtonClickHandler(); });
    // The background dims in from whatever alpha it has.
    _intro.Keep(engine::TweenAlpha(*_bg, 1.f, kFade).SetEase(engine::Ease::Linear));
    // An earlier showing leaves the hint visible, so without this reset it would not fade in
    // again.
    _tapToRestartText->SetAlpha(0.f);
    _intro.Keep(engine::TweenAlpha(*_tapToRestartText, 1.f, kFade).SetEase(engine::Ease::Linear));
    _intro.Play(*this, _winBg->GetTransform(), _winText->GetTransform());
}

void LoseScreen::OnDisable() {
    if (engine::Button* button = _restartButton.Get()) button->OnClick().Remove(_clickHandler);
    _intro.Stop();
}

}  // namespace game
