/*
 * Drives the hunt from Update as a cycle. With nothing aimed at, it queries the physics world and
 * takes the nearest animal; on later frames it turns towards that target while _timer grows to the
 * aiming time, then fires and counts again. The shot depends on _timer, while the widget keeps a
 * count of its own for display. Running, an open shop, a lost target or a kill ends the aim
 * through StopAim. Shop events change the equipped rifle: SelectWeapon saves the new type and
 * ChangeWeapon reads it back.
 */
#include "game/hunting/AimingController.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/SavedData.h"
#include "game/core/SceneSingleton.h"
#include "game/core/Shops.h"
#include "game/hunting/AimTimer.h"
#include "game/hunting/Animal.h"
#include "game/hunting/AnimatorKeys.h"
#include "game/hunting/MovementController.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleShop.h"

namespace game {

engine::Ref<AimingController> AimingController::_instance;

AimingController* AimingController::Instance() {
    return FindSceneSingleton(_instance);
}

void AimingController::Awake() {
    ChangeWeapon();
}

void AimingController::OnEnable() {
    RifleShop* shop = RifleShop::Instance();
    if (!shop) return;
    _subscribedShop = shop;
    _rifleChangedSubscription = shop->RifleChanged.Add([this](RifleType type) { SelectWeapon(type); });
    _propertiesChangedSubscription = shop->RiflePropertiesChanged.Add([this] { ChangeWeapon(); });
}

void AimingController::OnDisable() {
    // The handler ids belong to the shop that issued them, so they are removed from the remembered
    // shop and not from whichever one Instance would return now.
    if (RifleShop* shop = _subscribedShop.Get()) {
        shop->RifleChanged.Remove(_rifleChangedSubscription);
        shop->RiflePropertiesChanged.Remove(_propertiesChangedSubscription);
    }
    _subscribedShop.Reset();
}

// Returns the first match in list order, passing over empty entries and rifles without properties;
// null when no rifle has the type.
Rifle* AimingController::FindRifle(RifleType type) const {
    for (const auto& rifle : _rifles)
        if (rifle && rifle->Properties() && rifle->Properties()->RifleType() == type) return rifle.Get();
    return nullptr;
}

void AimingController::ChangeWeapon() {
    // This pose is the one OnAimEnd moves the rifle back to.
    _initialRiflePos = _riflePosition->LocalPosition();
    _initialRifleRot = _riflePosition->LocalEulerAngles();
    const auto type = static_cast<RifleType>(SavedData().CurrentRifle());
    _currentRifle = FindRifle(type);
    if (!_currentRifle) {
        engine::Log::Error("Rifle type was not found!");
        // Equip a rifle anyway so that every later read has one; the saved value stays as it is.
        _currentRifle = FindRifle(RifleType::Default);
        if (!_currentRifle && !_rifles.empty()) _currentRifle = _rifles.front();
    }
    for (const auto& rifle : _rifles)
        if (rifle) rifle->GetGameObject().SetActive(rifle == _currentRifle);
}

void AimingController::SelectWeapon(RifleType type) {
    Rifle* chosen = FindRifle(type);
    if (!chosen) {
        // The hunter keeps the rifle in his hands, and the saved one stays as it is.
        engine::Log::Error("Rifle type was not found!");
        return;
    }
    if (_currentRifle) _currentRifle->GetGameObject().SetActive(false);
    _currentRifle = chosen;
    // Saved so that a following ChangeWeapon, which goes by the saved type, settles on this same
    // rifle.
    SavedData().SetCurrentRifle(static_cast<int>(type));
}

bool AimingController::TargetLost() const {
    // Tested first, because the distance below dereferences the target. A target exactly at the
    // fire range counts as lost.
    if (!_closestTarget) return true;
    if (!_animator->GetBool(AnimatorKeys::Aiming)) return true;
    if (_movementController->IsRunning()) return true;
    return glm::distance(GetTransform().Position(), _closestTarget->GetTransform().Position()) >=
           _currentRifle->Properties()->FireRange();
}

void AimingController::Update() {
    if (_movementController->IsRunning() || AnyShopOpen()) {
        // The guard keeps StopAim from starting the lowering tweens anew on every frame of a run.
        if (_isAiming) StopAim();
        return;
    }
    if (!_currentRifle) return;
    const RifleProperties& rifle = *_currentRifle->Properties();
    const glm::vec3 position = GetTransform().Position();

    std::vector<engine::Collider*>& hits = _hits;
    // Refilled with nulls so that no collider from an earlier query remains; the loop below skips
    // unused slots. A negative _maxTargets gives an empty buffer instead of wrapping to a huge
    // size.
    hits.assign(static_cast<size_t>(std::max(_maxTargets, 0)), nullptr);
    int count = 0;
    if (const auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>())
        count = physics->OverlapSphere(position, rifle.FireRange(), hits.data(),
                                       static_cast<int>(hits.size()), _targetMask);

    if (count >= 1 && !_isAiming) {
        OnAimStart();
        // With a range of 10 and animals at 8, 6 and 7, best goes 10, 8, 6 and the last is passed
        // over; at equal distances the later hit wins. Distance is taken to the transform, so a
        // collider that only reaches into the sphere with its edge is not chosen.
        float best = rifle.FireRange();
        for (engine::Collider* hit : hits) {
            if (!hit) continue;
            // A collider on the target layers without an animal is no candidate at all.
            Animal* animal = hit->GetComponent<Animal>();
            if (!animal) continue;
            const float d = glm::distance(position, hit->GetTransform().Position());
            if (d <= best) {
                _closestTarget = animal;
                best = d;
            }
        }
        return;
    }
    if (!_isAiming) return;

    // The widget disables itself when its count ends, so this also restarts it for the next shot
    // at a surviving target.
    if (_aimTimer->Disabled() && _closestTarget)
        _aimTimer->EnableTimer(rifle.AimingTime(), &_closestTarget->GetTransform());
    if (TargetLost()) {
        StopAim();
        return;
    }
    // With an aiming time of 1 second and frames of 0.25, four updates add to the timer and the
    // fifth fires.
    if (_timer < rifle.AimingTime()) {
        _timer += GetWorld().GetTime().DeltaTime();
        glm::vec3 dir = _closestTarget->GetTransform().Position() - position;
        // Flattened so that height differences do not tilt the hunter; the length test below
        // avoids dividing by zero when the target has the same x and z.
        dir.y = 0.f;
        const float length = glm::length(dir);
        dir = length > 0.f ? dir / length : glm::vec3(0.f);
        dir = engine::EulerToQuat({0.f, _offsetAngle, 0.f}) * dir;
        GetTransform().LookAt(position + dir);
        return;
    }
    _currentRifle->Fire();
    _closestTarget->TakeDamage(rifle.DamagePoints());
    _timer = 0.f;
    // The aim is ended before the kill is announced, so listeners find IsAiming false and no
    // target.
    if (_closestTarget->IsDead()) {
        StopAim();
        _onKill.Invoke();
    }
}

void AimingController::OnAimStart() {
    _isAiming = true;
    _animator->SetBool(AnimatorKeys::Aiming, true);
    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    // Both poses are local values, so the aiming transform has to share the rifle holder's parent
    // for the rifle to end up where it stands.
    tweens.LocalMove(*_riflePosition, _aimingPosition->LocalPosition(), 0.5f);
    tweens.LocalRotate(*_riflePosition, _aimingPosition->LocalEulerAngles(), 0.5f);
}

void AimingController::OnAimEnd() {
    _isAiming = false;
    _animator->SetBool(AnimatorKeys::Aiming, false);
    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    tweens.LocalMove(*_riflePosition, _initialRiflePos, 0.5f);
    tweens.LocalRotate(*_riflePosition, _initialRifleRot, 0.5f);
}

void AimingController::StopAim() {
    OnAimEnd();
    _aimTimer->DisableTimer();
    _timer = 0.f;
    _closestTarget.Reset();
}

}  // namespace game
