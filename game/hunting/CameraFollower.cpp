/*
 * Eases its object after the followed one and sets the view to suit the equipped rifle.
 * OnRangeChanged runs from Start and on the shop's RiflePropertiesChanged event, storing the
 * offset that LateUpdate then reads every frame.
 */
#include "game/hunting/CameraFollower.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleShop.h"

namespace game {

void CameraFollower::OnEnable() {
    RifleShop* shop = RifleShop::Instance();
    if (!shop) return;
    _subscribedShop = shop;
    _subscription = shop->RiflePropertiesChanged.Add([this] { OnRangeChanged(); });
}

void CameraFollower::OnDisable() {
    // At scene unload the shop may already be gone.
    if (RifleShop* shop = _subscribedShop.Get()) shop->RiflePropertiesChanged.Remove(_subscription);
    _subscribedShop.Reset();
}

void CameraFollower::Start() {
    _camera = engine::Camera::Main(GetWorld());
    OnRangeChanged();
}

void CameraFollower::OnRangeChanged() {
    const AimingController* aiming = AimingController::Instance();
    const Rifle* rifle = aiming ? aiming->CurrentRifle() : nullptr;
    if (rifle && rifle->Properties()) {
        const RifleType type = rifle->Properties()->RifleType();
        const auto match =
            std::find_if(_cameraAspects.begin(), _cameraAspects.end(),
                         [type](const auto& aspect) { return aspect && aspect->RifleType() == type; });
        // When no aspect matches the rifle, the previous one stays in force.
        if (match != _cameraAspects.end()) _currentAspect = *match;
    }
    if (!_currentAspect) return;
    _offset = _currentAspect->Offset();
    if (_camera) _camera->SetFieldOfView(_currentAspect->FOV());
}

void CameraFollower::LateUpdate() {
    if (!_followedObj) return;
    // A frame of 0.02 seconds at a speed of 5 covers a tenth of the remaining way. The clamp keeps
    // a long frame from overshooting the target.
    const float k = std::clamp(GetWorld().GetTime().DeltaTime() * _lerpSpeed, 0.f, 1.f);
    const glm::vec3 hunter = _followedObj->Position();
    // A hunter at (3, 1, 20) with offset (0, 12, 8) gives (3, 12, 12), so his own height never
    // moves the camera.
    const glm::vec3 target{hunter.x, _offset.y, hunter.z - _offset.z};
    engine::Transform& transform = GetTransform();
    transform.SetPosition(glm::mix(transform.Position(), target, k));
}

}  // namespace game
