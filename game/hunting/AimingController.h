#pragma once
// The hunter's automatic aim: while the joystick is released and no shop is open, locks on to
// the nearest animal within the equipped rifle's range, raises the rifle, faces the target,
// shows the countdown and fires once per aiming time until the target dies or is lost. Also
// chooses the equipped rifle from the saved type. A scene-wide singleton.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneEvent.h"
#include "game/hunting/RifleType.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class AimTimer;
class Animal;
class MovementController;
class Rifle;
class RifleShop;

class AimingController : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_rifles", &AimingController::_rifles)
            .Field("_aimingPosition", &AimingController::_aimingPosition)
            .Field("_riflePosition", &AimingController::_riflePosition)
            .Field("_animator", &AimingController::_animator)
            .Field("_maxTargets", &AimingController::_maxTargets)
            .Field("_targetMask", &AimingController::_targetMask)
            .Field("_offsetAngle", &AimingController::_offsetAngle)
            .Field("_aimTimer", &AimingController::_aimTimer)
            .Field("_movementController", &AimingController::_movementController)
            .Field("_onKill", &AimingController::_onKill);
    }

    /// The scene's aiming controller; searched for again when none is held or the held one was
    /// destroyed. Its position is the hunter's.
    static AimingController* Instance();

    /// The equipped weapon; none only when no rifle is listed.
    Rifle* CurrentRifle() const { return _currentRifle.Get(); }
    bool IsAiming() const { return _isAiming; }
    Animal* ClosestTarget() const { return _closestTarget.Get(); }
    /// Seconds aimed at the target since the last shot.
    float AimTime() const { return _timer; }
    /// The rifles the hunter carries, one a type, in list order.
    const std::vector<engine::Ref<Rifle>>& Rifles() const { return _rifles; }

    /// Deactivates the current rifle, takes the first one of `type` and saves the type; the new
    /// rifle is shown by ChangeWeapon, which the shop's second event brings. A type that no
    /// carried rifle has logs "Rifle type was not found!" and changes nothing.
    void SelectWeapon(RifleType type);
    /// Re-reads the holder's rest pose, equips the rifle of the saved type (an unknown type logs
    /// "Rifle type was not found!" and falls back to the Default rifle, else the first one,
    /// leaving the saved value alone), shows it and hides every other.
    void ChangeWeapon();
    /// Lowers the rifle, hides the countdown and drops the target.
    void StopAim();
    void OnAimStart();
    void OnAimEnd();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool TargetLost() const;
    Rifle* FindRifle(RifleType type) const;

    static engine::Ref<AimingController> _instance;

    std::vector<engine::Ref<Rifle>> _rifles;
    engine::Ref<Rifle> _currentRifle;
    engine::Ref<engine::Transform> _aimingPosition;
    engine::Ref<engine::Transform> _riflePosition;
    engine::Ref<engine::Animator> _animator;
    int _maxTargets = 5;
    int _targetMask = 0;
    float _offsetAngle = -45.f;
    engine::Ref<AimTimer> _aimTimer;
    engine::Ref<MovementController> _movementController;
    // Raised when a shot kills its target; the scene binds what a kill sets off (the shake).
    engine::SceneEvent<> _onKill;
    float _timer = 0.f;
    glm::vec3 _initialRiflePos{0.f};
    glm::vec3 _initialRifleRot{0.f};
    bool _isAiming = false;
    engine::Ref<Animal> _closestTarget;
    std::vector<engine::Collider*> _hits;  // the overlap query's buffer, kept from frame to frame

    engine::Ref<RifleShop> _subscribedShop;
    engine::Event<RifleType>::HandlerId _rifleChangedSubscription = 0;
    engine::Event<>::HandlerId _propertiesChangedSubscription = 0;
};

}  // namespace game
