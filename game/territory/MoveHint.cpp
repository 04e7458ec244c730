#include "game/territory/MoveHint.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "game/territory/ScreenPin.h"

namespace game {

void MoveHint::Start() {
    _done = engine::Preferences::Of(GetWorld()).GetInt(DoneKey) == 1;
    if (_hint) _hint->SetActive(!_done);
    ScreenPin::SetBottomClearance(_done ? 0.f : _keepClear);
}

void MoveHint::OnDestroy() {
    ScreenPin::SetBottomClearance(0.f);
}

void MoveHint::Update() {
    if (_done) return;
    // Looked up again only when the one held is gone, since the lookup walks the scene.
    if (!_hunter)
        if (engine::GameObject* hunter = GetWorld().FindWithTag("Player")) _hunter = &hunter->GetTransform();
    if (!_hunter) return;
    const glm::vec3 at = _hunter->Position();
    if (!_startPosition) _startPosition = at;
    if (glm::distance(at, *_startPosition) < LearntDistance) return;
    _done = true;
    engine::Preferences::Of(GetWorld()).SetInt(DoneKey, 1);
    if (_hint) _hint->SetActive(false);
    ScreenPin::SetBottomClearance(0.f);
}

}  // namespace game
