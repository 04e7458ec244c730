/*
 * Turns joystick input into a speed, an animation state and movement. Update stores the axes,
 * ramps the speed and sets the Run flag; FixedUpdate then reads all three to move and turn the
 * character. An open shop stops both, though the axes are still read.
 */
#include "game/hunting/MovementController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/core/Shops.h"
#include "game/hunting/AnimatorKeys.h"
#include "game/hunting/Orientation.h"

namespace game {

bool MovementController::IsRunning() const {
    return _joystickManager && _joystickManager->IsPressed();
}

void MovementController::Update() {
    _inputX = _joystickManager->Horizontal();
    _inputZ = _joystickManager->Vertical();
    if (AnyShopOpen()) {
        _animator->SetBool(AnimatorKeys::Run, false);
        return;
    }
    const float dt = GetWorld().GetTime().DeltaTime();
    // The dead band compares the single-precision axes, widened, with the double 0.1.
    const bool standing =
        std::fabs(static_cast<double>(_inputZ)) <= 0.1 && std::fabs(static_cast<double>(_inputX)) <= 0.1;
    // An axis of exactly 0.1f widens to slightly more than 0.1, so it counts as moving.
    if (standing) {
        _animator->SetBool(AnimatorKeys::Run, false);
        _animator->SetFloat(AnimatorKeys::Movement, 0.f, 0.5f, dt);
        // The upper bound cuts the speed at once: at a move speed of 5 it falls to at most 1, then
        // reaches 0 within 0.2 seconds.
        _currMoveSpeed = std::clamp(_currMoveSpeed - 5.f * dt, 0.f, 0.2f * _moveSpeed);
        return;
    }
    _animator->SetBool(AnimatorKeys::Run, true);
    // Full run needs both a built-up speed, above 2.5 at a move speed of 5, and a strong push on
    // one axis.
    const bool fullRun =
        _currMoveSpeed > 0.5f * _moveSpeed && (std::fabs(_inputZ) > 0.75f || std::fabs(_inputX) > 0.75f);
    _animator->SetFloat(AnimatorKeys::Movement, fullRun ? 1.f : 0.5f, 0.5f, dt);
    if (_animator->GetBool(AnimatorKeys::Aiming)) _animator->SetBool(AnimatorKeys::Aiming, false);
    // The lower bound gives an immediate start at 1 for a move speed of 5; full speed follows
    // about 0.8 seconds later.
    _currMoveSpeed = std::clamp(_currMoveSpeed + 5.f * dt, 0.2f * _moveSpeed, _moveSpeed);
}

void MovementController::FixedUpdate() {
    if (AnyShopOpen()) return;
    const float step = GetWorld().GetTime().DeltaTime();
    v_velocity.y = _characterMover->IsGrounded() ? 0.f : v_velocity.y - _gravity * step;
    _movementDirection = {_inputX, _characterMover->Velocity().y, _inputZ};
    // The flag comes from the last Update, so a push inside the dead band does not walk the
    // hunter.
    if (_animator->GetBool(AnimatorKeys::Run))
        _characterMover->Move(_movementDirection * (_currMoveSpeed * step));
    // The fall vector is a displacement for this step, not a speed.
    _characterMover->Move(v_velocity);
    if (_inputX != 0.f || _inputZ != 0.f) {
        engine::Transform& mover = _characterMover->GetTransform();
        const glm::quat target = LookRotation(_movementDirection);
        // Only the yaw is kept as the starting point, which drops any tilt the mover has.
        const glm::quat start = engine::EulerToQuat({0.f, mover.EulerAngles().y, 0.f});
        mover.SetRotation(SlerpClamped(start, target, step * _moveSpeed));
    }
}

}  // namespace game
