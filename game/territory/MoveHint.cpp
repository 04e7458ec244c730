#include "game/territory/MoveHint.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "game/territory/ScreenPin.h"

namespace game {

void MoveHint::Start() {
    _done = engine::Preferences::Of(GetWorld()).GetInt(DoneKey) == 1;
    _joystick = GetWorld().FindObjectOfType<engine::FloatingJoystick>();
    Place();
    ScreenPin::SetBottomClearance(_done ? 0.f : _keepClear);
}

void MoveHint::Place() {
    if (!_hint) return;
    const engine::FloatingJoystick* joystick = _joystick.Get();
    _hint->SetActive(!_done && !(joystick && joystick->IsPressed()));
    auto* rect = _hint->GetComponent<engine::RectTransform>();
    if (!rect) return;
    if (!_portraitAnchor) _portraitAnchor = rect->AnchorMin();
    const engine::Screen& screen = GetWorld().GetScreen();
    const glm::vec2 anchor = screen.Width() > screen.Height() ? _landscapeAnchor : *_portraitAnchor;
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
}

void MoveHint::OnDestroy() {
    ScreenPin::SetBottomClearance(0.f);
}

void MoveHint::Update() {
    if (_done) return;
    Place();
    const engine::GameObject* hunter = GetWorld().FindWithTag("Player");
    if (!hunter) return;
    const glm::vec3 at = hunter->GetTransform().Position();
    if (!_startPosition) _startPosition = at;
    if (glm::distance(at, *_startPosition) < LearntDistance) return;
    _done = true;
    engine::Preferences::Of(GetWorld()).SetInt(DoneKey, 1);
    Place();
    ScreenPin::SetBottomClearance(0.f);
}

}  // namespace game
