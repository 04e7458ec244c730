/*
 * Keeps the handle position and background colour in step with one flag, either at once through
 * Setup or by tweens after a click. Both paths change the flag first, because the target position
 * and colour are derived from it.
 */
#include "game/territory/Switch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiTweens.h"

namespace game {

void Switch::Awake() {
    _bg = GetComponent<engine::Image>();
    // A switch without a handle child still works as a coloured toggle: no handle, x 0.
    const engine::Transform& transform = GetTransform();
    _handle = transform.ChildCount() > 0
                  ? transform.GetChild(0)->GetGameObject().GetComponent<engine::RectTransform>()
                  : nullptr;
    // Read before Setup places the handle, since both positions derive from it: 20 here means off
    // at 20 and on at -20.
    _xPos = _handle ? _handle->AnchoredPosition().x : 0.f;
    Setup(false);
}

void Switch::Setup(bool isOn) {
    _isOn = isOn;
    if (engine::RectTransform* handle = _handle.Get()) handle->SetAnchoredPosition({HandleX(), 0.f});
    _bg->SetColor(BackgroundColor());
}

void Switch::OnDisable() {
    StopTweens();
}

void Switch::OnPointerUp(const engine::PointerEvent&) {
    _isOn = !_isOn;
    // A quick second click replaces the running tweens, so the handle turns back from where it is.
    StopTweens();
    if (engine::RectTransform* handle = _handle.Get())
        _handleTweener = engine::TweenAnchoredPositionX(*handle, HandleX(), _animDuration).SetUpdate(true);
    _bgColorTweener = engine::TweenColor(*_bg, BackgroundColor(), _animDuration).SetUpdate(true);
    if (_isOn)
        SwitchOn();
    else
        SwitchOff();
}

void Switch::StopTweens() {
    _handleTweener.Kill(false);
    _bgColorTweener.Kill(false);
}

}  // namespace game
