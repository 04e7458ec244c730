/*
 * Stores a clamped value at once and lets a tween bring the image's fill to it, so the value can
 * run ahead of what is drawn. Awake shows the stored value without a tween, and enabling or
 * disabling the bar finishes a running one.
 */
#include "game/territory/ProgressBar.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/UiTweens.h"

namespace game {
namespace {

constexpr float kKeyStep = 0.1f;
constexpr float kKeyDuration = 1.f;

}  // namespace

engine::TweenHandle ProgressBar::SetValue(float value, float duration, std::optional<engine::Ease> ease) {
    _setValueTween.Kill(false);
    _value = std::clamp(value, 0.f, 1.f);
    _setValueTween = engine::TweenFillAmount(*_fillImage, _value, duration);
    if (ease) _setValueTween.SetEase(*ease);
    // A tween without duration would only land at the next tween phase; the bar shows it now.
    if (duration <= 0.f) _setValueTween.Kill(true);
    return _setValueTween;
}

void ProgressBar::Awake() {
    _fillImage->SetFillAmount(_value);
}

void ProgressBar::OnEnable() {
    _setValueTween.Kill(true);
}

void ProgressBar::OnDisable() {
    _setValueTween.Kill(true);
}

void ProgressBar::Update() {
    const engine::Input& input = GetWorld().GetInput();
    // Steps count from the stored value, not the drawn fill: two quick presses at 0.5 aim for 0.7,
    // and one at 0.95 stops at 1.
    if (input.KeyPressed(engine::Key::Up)) SetValue(_value + kKeyStep, kKeyDuration);
    if (input.KeyPressed(engine::Key::Down)) SetValue(_value - kKeyStep, kKeyDuration);
}

}  // namespace game
