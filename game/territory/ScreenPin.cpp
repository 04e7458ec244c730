#include "game/territory/ScreenPin.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/core/KeptClear.h"
#include "game/territory/FullScreenPanel.h"

namespace game {

void ScreenPin::Start() {
    _rect = GetComponent<engine::RectTransform>();
    const float scale = _target->LossyScale().x;
    // LateUpdate divides by this, so a first scale near zero is replaced by 1. With a first scale
    // of 2, a target now at 1 draws the element at 0.5.
    _referenceScale = std::abs(scale) > 1e-6f ? scale : 1.f;
}

void ScreenPin::LateUpdate() {
    engine::Transform& own = GetTransform();
    // Looked up again only when the one held is gone, since the lookup walks the scene.
    if (!_camera) _camera = engine::Camera::Main(GetWorld());
    const engine::Camera* camera = _camera.Get();
    if (!camera || !_rect || !_target->GetGameObject().ActiveInHierarchy() ||
        FullScreenPanel::AnyShown(GetWorld())) {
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
    if (_clearOfLayers != 0)
        LiftOffScenery(*camera,
                       glm::distance(camera->GetTransform().Position(), _target->Position() + _offset));
    const bool moved = KeepOnScreen();
    if ((moved && _hideOutsideRoom) || _foldedForHint) own.SetLocalScale(glm::vec3(0.f));
}

std::pair<glm::vec2, glm::vec2> ScreenPin::WindowBox() const {
    const engine::UiLayout layout = _rect->Layout();
    const glm::vec2 a = layout.ToWindow(layout.rect.min);
    const glm::vec2 b = layout.ToWindow(layout.rect.Max());
    return {glm::min(a, b), glm::max(a, b)};
}

void ScreenPin::LiftOffScenery(const engine::Camera& camera, float targetDistance) {
    const engine::PhysicsWorld* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
    if (!physics) return;
    const float scale = _rect->Layout().canvasScale;
    if (scale <= 0.f) return;
    const float roomTop = _rect->Layout().safeInsets.top + std::max(_topClearance, _screenMargin) * scale;
    // Sight lines through a grid over the box, inset from its edges.
    auto covers = [&] {
        const auto [low, high] = WindowBox();
        for (const float u : {0.15f, 0.5f, 0.85f})
            for (const float v : {0.2f, 0.8f}) {
                const engine::Ray ray = camera.ScreenPointToRay(low + (high - low) * glm::vec2(u, v));
                engine::RaycastHit hit;
                if (physics->Raycast(ray.origin, ray.direction, targetDistance, hit, _clearOfLayers))
                    return true;
            }
        return false;
    };
    constexpr int kSteps = 8;
    for (int step = 0; step < kSteps && covers(); ++step) {
        const auto [low, high] = WindowBox();
        const float lift = std::min((high.y - low.y) * 0.25f, low.y - roomTop);
        if (lift <= 0.f) return;
        // Window pixels run down the screen; canvas units run up it.
        _rect->SetAnchoredPosition(_rect->AnchoredPosition() + glm::vec2(0.f, lift / scale));
    }
}

bool ScreenPin::KeepOnScreen() {
    const engine::UiLayout layout = _rect->Layout();
    const engine::UiRect& rect = layout.rect;
    const glm::vec2 a = layout.ToWindow(rect.min);
    const glm::vec2 b = layout.ToWindow(rect.Max());
    const glm::vec2 low = glm::min(a, b);
    const glm::vec2 high = glm::max(a, b);
    const float scale = layout.canvasScale;
    // The room is the safe area (clear of a notch and the system bars) less the margins.
    const glm::vec2 window = GetWorld().GetScreen().Size();
    const engine::ScreenInsets& inset = layout.safeInsets;
    const glm::vec2 roomLow = glm::vec2(inset.left, inset.top) +
                              glm::vec2(_screenMargin, std::max(_topClearance, _screenMargin)) * scale;
    const glm::vec2 roomHigh =
        window - glm::vec2(inset.right, inset.bottom) - glm::vec2(_screenMargin, _screenMargin) * scale;
    glm::vec2 shift{0.f};
    for (int axis = 0; axis < 2; ++axis) {
        // Too big for the room: its low edge goes to the room's.
        if (low[axis] < roomLow[axis] || high[axis] - low[axis] > roomHigh[axis] - roomLow[axis])
            shift[axis] = roomLow[axis] - low[axis];
        else if (high[axis] > roomHigh[axis])
            shift[axis] = roomHigh[axis] - high[axis];
    }
    // Off the first-run hint when it would stand on it, sideways only away from the hunter in the
    // middle of the screen; with no room for that it folds away while the hint shows.
    const std::optional<glm::vec2> offHint =
        KeptClear::MoveOutOf(low + shift, high + shift, roomLow, roomHigh, window.x * 0.5f);
    _foldedForHint = !offHint;
    shift += offHint.value_or(glm::vec2(0.f));
    if (shift == glm::vec2(0.f) || scale <= 0.f) return false;
    // Window pixels run down the screen; canvas units run up it.
    _rect->SetAnchoredPosition(_rect->AnchoredPosition() + glm::vec2(shift.x, -shift.y) / scale);
    return true;
}

}  // namespace game
