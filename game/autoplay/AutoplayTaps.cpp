#include "game/autoplay/AutoplayTaps.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

// Long enough for a panel's button and label to show the result of the last tap.
constexpr double kSettleSeconds = 0.3;

}  // namespace

void AutoplayTaps::Feed(engine::Input& input, double now) {
    if (!_pressed) return;
    input.ReleasePointer();
    _pressed = false;
    _settledAt = now + kSettleSeconds;
}

bool AutoplayTaps::Tap(engine::Input& input, const engine::Button& button, double now) {
    if (Busy(now)) return false;
    const auto* rect = button.GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) return false;
    input.PressPointer(rect->LocalToWindow(rect->Rect().Center()));
    _pressed = true;
    ++_count;
    return true;
}

bool AutoplayTaps::Busy(double now) const {
    return _pressed || now < _settledAt;
}

}  // namespace game
