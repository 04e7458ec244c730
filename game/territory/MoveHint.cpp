/*
 * Shows or hides the movement hint, anchors it for the screen's shape and publishes its window
 * rectangle through KeptClear. Start reads the saved flag; until the hint is learnt, Update places
 * it again each frame and measures the hunter's distance from where it first saw him.
 */
#include "game/territory/MoveHint.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/core/KeptClear.h"

namespace game {

void MoveHint::Start() {
    _done = engine::Preferences::Of(GetWorld()).GetInt(DoneKey) == 1;
    _joystick = GetWorld().FindObjectOfType<engine::FloatingJoystick>();
    Place();
}

void MoveHint::Place() {
    if (!_hint) return KeptClear::Set(std::nullopt);
    const engine::FloatingJoystick* joystick = _joystick.Get();
    _hint->SetActive(!_done && !(joystick && joystick->IsPressed()));
    auto* rect = _hint->GetComponent<engine::RectTransform>();
    if (!rect) return;
    // Captured once, before the anchors below are overwritten; later reads could return the
    // landscape anchor.
    if (!_portraitAnchor) _portraitAnchor = rect->AnchorMin();
    const engine::Screen& screen = GetWorld().GetScreen();
    const glm::vec2 anchor = screen.Width() > screen.Height() ? _landscapeAnchor : *_portraitAnchor;
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    // Where it stands on the screen, for the labels over the world to keep clear of.
    if (!_hint->ActiveSelf()) return KeptClear::Set(std::nullopt);
    const engine::UiLayout layout = rect->Layout();
    const glm::vec2 a = layout.ToWindow(layout.rect.min);
    // The two corners may swap order in window space, so min and max sort them below.
    const glm::vec2 b = layout.ToWindow(layout.rect.Max());
    KeptClear::Set(KeptClear::Area{glm::min(a, b), glm::max(a, b)});
}

void MoveHint::OnDestroy() {
    KeptClear::Set(std::nullopt);
}

void MoveHint::Update() {
    if (_done) return;
    Place();
    // Looked up again only when the one held is gone, since the lookup walks the scene.
    if (!_hunter)
        if (engine::GameObject* hunter = GetWorld().FindWithTag("Player")) _hunter = &hunter->GetTransform();
    if (!_hunter) return;
    const glm::vec3 at = _hunter->Position();
    if (!_startPosition) _startPosition = at;
    // Straight-line distance from the start, not path length: 0.3 out and back leaves 0, so the
    // hint stays.
    if (glm::distance(at, *_startPosition) < LearntDistance) return;
    _done = true;
    engine::Preferences::Of(GetWorld()).SetInt(DoneKey, 1);
    // Hides the hint and clears its area now, since later updates return at once.
    Place();
}

}  // namespace game
