/*
 * Animates one meat piece from the carcass to the hunter through a chain of tweens. Show starts
 * the hop, its completion schedules CollectMeat, and the end of that flight hides the piece,
 * resets it and reports to the LootController that owns it.
 */
#include "game/hunting/Loot.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenSystem.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/LootController.h"

namespace game {

void Loot::Update() {
    GetTransform().Rotate(glm::vec3(0.f, 1.f, 0.f), _rotSpeed * GetWorld().GetTime().DeltaTime(),
                          engine::Space::Self);
}

void Loot::TurnCollider(bool value) {
    if (_collider) _collider->SetEnabled(value);
}

void Loot::Show() {
    engine::Transform& transform = GetTransform();
    // Read before the scale is zeroed, since it is the size the piece grows back to.
    const glm::vec3 scale = transform.LocalScale();
    const glm::vec3 p = GetWorld().Rng().InsideUnitSphere();
    transform.SetLocalScale(glm::vec3(0.f));
    GetGameObject().SetActive(true);
    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    tweens.Scale(transform, scale, 0.25f);
    // The hop outlasts the 0.25 growth, so CollectMeat later reads the full scale. With a collect
    // duration of 0.5 the pause is 0.05.
    tweens.LocalJump(transform, {p.x, 0.25f, p.z}, 2.f, 1, 0.75f).OnComplete([this] {
        engine::Tweens(GetWorld())
            .DelayedCall(
                *this, _collectAnimDuration * 0.1f, [this] { CollectMeat(); }, true);
    });
}

void Loot::CollectMeat() {
    engine::Transform& transform = GetTransform();
    const glm::vec3 scale = transform.LocalScale();
    const AimingController* hunter = AimingController::Instance();
    // The destination is fixed now: a hunter who walks on is not followed.
    const glm::vec3 destination =
        (hunter ? hunter->GetTransform().Position() : transform.Position()) + glm::vec3(0.f, 1.5f, 0.f);
    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    tweens.Scale(transform, glm::vec3(0.f), _collectAnimDuration);
    // The old scale travels in the capture because the shrink ends at zero, and the next Show
    // reads its target size from the transform.
    tweens.Move(transform, destination, _collectAnimDuration).OnComplete([this, scale] {
        GetGameObject().SetActive(false);
        const glm::vec3 q = GetWorld().Rng().InsideUnitSphere();
        GetTransform().SetLocalPosition({q.x, 0.f, q.z});
        GetTransform().SetLocalScale(scale);
        // Reported last: the final piece triggers the respawn, and by then this one is already
        // hidden and reset.
        _lootController->CollectLoot();
    });
}

}  // namespace game
