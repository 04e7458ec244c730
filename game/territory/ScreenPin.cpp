#include "game/territory/ScreenPin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

void ScreenPin::Start() {
    _rect = GetComponent<engine::RectTransform>();
    const float scale = _target->LossyScale().x;
    _referenceScale = std::abs(scale) > 1e-6f ? scale : 1.f;
}

void ScreenPin::LateUpdate() {
    engine::Transform& own = GetTransform();
    // Looked up again only when the one held is gone, since the lookup walks the scene.
    if (!_camera) _camera = engine::Camera::Main(GetWorld());
    const engine::Camera* camera = _camera.Get();
    if (!camera || !_rect || !_target->GetGameObject().ActiveInHierarchy()) {
        own.SetLocalScale(glm::vec3(0.f));
        return;
    }
    const glm::vec3 screen = camera->WorldToScreenPoint(_target->Position() + _offset);
    if (screen.z <= 0.f) {
        own.SetLocalScale(glm::vec3(0.f));
        return;
    }
    _rect->SetAnchoredPosition(_rect->AnchoredPositionAtWindowPoint({screen.x, screen.y}));
    own.SetLocalScale(glm::vec3(_target->LossyScale().x / _referenceScale));
}

}  // namespace game
