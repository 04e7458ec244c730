#include "game/hunting/OcclusionFader.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/hunting/AimingController.h"

namespace game {

// An object on its way back in has a goal of 1 and does not count here, though FadedCount still
// includes it.
bool OcclusionFader::IsFading(const engine::GameObject& object) const {
    return std::any_of(_faded.begin(), _faded.end(), [&object](const Faded& faded) {
        return faded.object.Get() == &object && faded.goal < 1.f;
    });
}

int OcclusionFader::FadedCount() const {
    return static_cast<int>(
        std::count_if(_faded.begin(), _faded.end(), [](const Faded& faded) { return bool(faded.object); }));
}

void OcclusionFader::LateUpdate() {
    if (!_target)
        if (AimingController* aiming = AimingController::Instance()) _target = &aiming->GetTransform();
    // Looked up again only when the one held is gone, since the lookup walks the scene.
    if (!_camera) _camera = engine::Camera::Main(GetWorld());
    const engine::PhysicsWorld* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
    for (Faded& faded : _faded)
        faded.blocking = false;

    if (_target && _camera && physics) {
        const glm::vec3 from = _camera->GetTransform().Position();
        const glm::vec3 looked = _target->Position() + glm::vec3(0.f, _targetHeight, 0.f);
        // Sight lines to the hunter's feet, middle and head: scenery hides him when it stands
        // across one of them, not when it merely stands near him.
        for (const float height : {-_radius, 0.f, _radius})
            MarkAcross(*physics, from, looked + glm::vec3(0.f, height, 0.f));
    }

    for (int i = 0; i < Capacity; ++i) {
        Faded& faded = _faded[static_cast<size_t>(i)];
        if (!faded.object) continue;
        const float goal = faded.blocking ? _fadedAlpha : 1.f;
        if (goal != faded.goal) FadeTo(i, goal);
    }
}

void OcclusionFader::MarkAcross(const engine::PhysicsWorld& physics, const glm::vec3& from,
                                const glm::vec3& to) {
    const float length = glm::distance(from, to);
    if (length <= 0.f) return;
    const glm::vec3 direction = (to - from) / length;
    // From where the line comes down to the scenery's height; every collider it crosses short of
    // the hunter, one cast after another (a cast passes through what holds its origin).
    float travelled = 0.f;
    if (from.y > _maxHeight && from.y > to.y)
        travelled = std::clamp((from.y - _maxHeight) / (from.y - to.y), 0.f, 1.f) * length;
    constexpr float kPastHit = 1e-3f;
    for (int crossed = 0; crossed < Capacity && travelled < length; ++crossed) {
        engine::RaycastHit hit;
        if (!physics.Raycast(from + direction * travelled, direction, length - travelled, hit, _layerMask))
            return;
        MarkBlocking(hit.collider->GetGameObject());
        travelled += hit.distance + kPastHit;
    }
}

// Tweens are killed before the alpha is restored, so none can fade an object again after the
// reset.
void OcclusionFader::OnDisable() {
    for (Faded& faded : _faded) {
        faded.tween.Kill();
        if (faded.object) ApplyFade(faded.object->GetTransform(), 1.f);
        faded = Faded{};
    }
}

// An object hit by several spheres, or through several colliders, keeps a single entry. The search
// runs through the whole table before a free place is used, because the object may sit behind an
// empty one.
void OcclusionFader::MarkBlocking(engine::GameObject& object) {
    Faded* free = nullptr;
    for (Faded& faded : _faded) {
        if (faded.object.Get() == &object) {
            faded.blocking = true;
            return;
        }
        if (!faded.object && !free) free = &faded;
    }
    // More blockers than places: the rest stay whole this frame.
    if (!free) return;
    // The goal starts at 1, so the pass at the end of LateUpdate sees a difference and starts the
    // fade-out.
    free->object = &object;
    free->alpha = 1.f;
    free->goal = 1.f;
    free->blocking = true;
}

void OcclusionFader::FadeTo(int index, float goal) {
    Faded& faded = _faded[static_cast<size_t>(index)];
    faded.goal = goal;
    // The new tween starts from the current alpha, so a fade reversed halfway turns around without
    // a jump.
    faded.tween.Kill();
    // Bound to the fader, which the callbacks reach; a faded object that goes reads as empty.
    faded.tween = engine::Tweens(GetWorld())
                      .Float(*this, faded.alpha, goal, _fadeDuration,
                             [this, index](float alpha) {
                                 Faded& entry = _faded[static_cast<size_t>(index)];
                                 entry.alpha = alpha;
                                 if (entry.object) ApplyFade(entry.object->GetTransform(), alpha);
                             })
                      .OnComplete([this, index] {
                          // Whole again: the place is free for the next blocker.
                          Faded& entry = _faded[static_cast<size_t>(index)];
                          // A finished fade-out keeps its entry, which is needed later to bring
                          // the object back.
                          if (entry.goal >= 1.f) entry = Faded{};
                      });
}

// Goes down the whole hierarchy; an object without a renderer is passed over, but its children are
// still visited.
void OcclusionFader::ApplyFade(engine::Transform& transform, float alpha) {
    if (auto* renderer = transform.GetGameObject().GetComponent<engine::MeshRenderer>())
        renderer->SetFade(alpha);
    for (engine::Transform* child : transform.Children())
        ApplyFade(*child, alpha);
}

}  // namespace game
