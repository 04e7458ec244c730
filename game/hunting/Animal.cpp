/*
 * Carries an animal through its life: Activate fills its health and sets it wandering, TakeDamage
 * wears the health down, and Die shows the loot at once but hides the body later. Respawn only
 * raises an event with a delay; bringing the animal back is left to the listener.
 */
#include "game/hunting/Animal.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/Haptics.h"
#include "game/hunting/AnimatorKeys.h"
#include "game/hunting/LootController.h"
#include "game/hunting/WanderAI.h"

namespace game {

void Animal::Awake() {
    _ai = GetComponent<WanderAI>();
}

void Animal::TakeDamage(float value) {
    // Reaching exactly zero kills: with 30 health and hits of 10, the first two leave 20 and 10
    // and injure, and the third calls Die.
    if (_health - value <= 0.f) {
        _health = 0.f;
        Die();
        return;
    }
    _health -= value;
    _isInjured = true;
    _animator->SetBool(AnimatorKeys::Injured, true);
}

void Animal::Die() {
    _isInjured = false;
    _animator->SetBool(AnimatorKeys::Injured, false);
    _isDead = true;
    _animator->SetBool(AnimatorKeys::Die, true);
    _lootController->ShowLoots();
    // Switched off at death so that the body is no longer hit by collider queries; Activate
    // switches it on again.
    _collider->SetEnabled(false);
    Pulse(framework::TapticType::ImpactMedium);
    engine::Tweens(GetWorld())
        .DelayedCall(
            *this, _minDelay,
            [this] {
                _mesh->SetActive(false);
                _animator->SetBool(AnimatorKeys::Die, false);
                _lootController->EnableLootColliders();
            },
            true);
}

void Animal::Respawn() {
    if (OnAnimalDeath.Empty()) return;
    // _minDelay serves twice, as the body's hiding time in Die and as the lower bound here.
    OnAnimalDeath(GetWorld().Rng().Range(_minDelay, _maxDelay));
}

void Animal::Activate() {
    engine::Transform& transform = GetTransform();
    // Read before the scale is zeroed, since it is the size the pop-up tween grows back to.
    const glm::vec3 endScale = transform.LocalScale();
    transform.SetLocalScale(glm::vec3(0.f));
    _isDead = false;
    _health = _animalProperties->Health();
    _collider->SetEnabled(true);
    _mesh->SetActive(true);
    _lootController->DeactivateLoots();
    engine::Tweens(GetWorld()).Scale(transform, endScale, 0.25f);
    if (!GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
    // An injury adjustment left over from the last life must not shorten the first leg of this one.
    _ai->ResetTimeRecalculated();
    _ai->PickPosition();
}

void Animal::Deactivate() {
    _collider->SetEnabled(false);
    _mesh->SetActive(false);
    _lootController->DeactivateLoots();
    if (GetGameObject().ActiveSelf()) GetGameObject().SetActive(false);
}

void Animal::ChangePosition(const glm::vec3& newPos) {
    GetTransform().SetPosition(newPos);
}

}  // namespace game
