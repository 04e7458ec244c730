/*
 * Keeps the camera behind the hunter and far enough back to show the equipped rifle's whole range.
 * A change of rifle properties picks the matching CameraAspect, from which ApplyFraming sets the
 * field of view and a scaled offset; LateUpdate then eases the camera towards that offset and
 * reframes when the screen's shape changes.
 */
#include "game/hunting/CameraFollower.h"

#include <algorithm>

#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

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
    // Fetched before OnRangeChanged, because without a camera ApplyFraming sets the offset but
    // skips the field of view and scaling.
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
        // With no match the previous aspect stays in use.
        if (match != _cameraAspects.end()) _currentAspect = *match;
    }
    if (!_currentAspect) return;
    ApplyFraming();
}

void CameraFollower::ApplyFraming() {
    if (!_currentAspect) return;
    // Starts again from the asset's offset, so repeated framing never multiplies one scale onto
    // another.
    _offset = _currentAspect->Offset();
    if (!_camera) return;
    _camera->SetFieldOfView(_currentAspect->FOV());
    // Stored before the early return below, so that a missing rifle does not make LateUpdate
    // reframe every frame.
    _framedAspect = _camera->Aspect();
    const AimingController* aiming = AimingController::Instance();
    const Rifle* rifle = aiming ? aiming->CurrentRifle() : nullptr;
    if (!rifle || !rifle->Properties()) return;
    const float scale = FramingScale(rifle->Properties()->FireRange(), _framedAspect);
    _offset.y *= scale;
    _offset.z *= scale;
}

float CameraFollower::FramingScale(float range, float aspect) const {
    if (!_camera || !_currentAspect || range <= 0.f || aspect <= 0.f) return 1.f;
    const glm::quat toCamera = glm::inverse(_camera->GetTransform().Rotation());
    const float halfHeight = std::tan(glm::radians(_currentAspect->FOV()) * 0.5f);
    // The camera's place relative to the hunter, who is the origin here with the ground at height
    // 0. Only the camera's rotation is read, so its lag behind the hunter does not affect the
    // result.
    const glm::vec3 back{0.f, _currentAspect->Offset().y, -_currentAspect->Offset().z};
    constexpr float kMargin = 1.08f;  // a little ground beyond the circle
    constexpr int kPoints = 48;
    // Stepping back until every point round the circle is inside the view, camera space being
    // x right, y up, z forward.
    auto fits = [&](float scale) {
        for (int i = 0; i < kPoints; ++i) {
            const float angle = glm::two_pi<float>() * static_cast<float>(i) / kPoints;
            const glm::vec3 ground{std::cos(angle) * range * kMargin, 0.f, std::sin(angle) * range * kMargin};
            const glm::vec3 seen = toCamera * (ground - back * scale);
            // For a field of view of 60, halfHeight is about 0.577: at depth 20 a point may be
            // 11.5 up or down and, with an aspect of 0.5, 5.8 to either side. Points at or behind
            // the camera fail first.
            if (seen.z <= 0.f || std::abs(seen.y) > seen.z * halfHeight ||
                std::abs(seen.x) > seen.z * halfHeight * aspect)
                return false;
        }
        return true;
    };
    constexpr float kStep = 0.02f;
    constexpr float kFarthest = 4.f;
    float scale = 1.f;
    // Tries 1, 1.02, 1.04 and so on, so the view is never drawn closer than the asset's offset;
    // about 4 is returned even if the circle still does not fit.
    while (scale < kFarthest && !fits(scale))
        scale += kStep;
    return scale;
}

void CameraFollower::LateUpdate() {
    // A window turned or resized has another shape to frame the range in.
    if (_camera && _camera->Aspect() != _framedAspect) ApplyFraming();
    if (!_followedObj) return;
    // The share of the remaining way covered this frame: 0.02 seconds at speed 5 gives a tenth.
    // The clamp stops a long frame from overshooting.
    const float k = std::clamp(GetWorld().GetTime().DeltaTime() * _lerpSpeed, 0.f, 1.f);
    const glm::vec3 hunter = _followedObj->Position();
    // A hunter at (3, 0, 20) with an offset of y 12 and z 8 gives (3, 12, 12); the hunter's own
    // height is ignored.
    const glm::vec3 target{hunter.x, _offset.y, hunter.z - _offset.z};
    engine::Transform& transform = GetTransform();
    transform.SetPosition(glm::mix(transform.Position(), target, k));
}

}  // namespace game
