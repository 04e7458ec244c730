#pragma once
// Walks the hunter by the floating joystick: reads the axes each frame, ramps the speed, sets
// the run animation, and moves and turns the character mover at each physics step. Joystick
// right is world +x, up is world +z.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class CharacterController;
class FloatingJoystick;
}  // namespace engine

namespace game {

class MovementController : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_characterMover", &MovementController::_characterMover)
            .Field("_animator", &MovementController::_animator)
            .Field("_joystickManager", &MovementController::_joystickManager)
            .Field("_moveSpeed", &MovementController::_moveSpeed)
            .Field("_gravity", &MovementController::_gravity);
    }

    /// The joystick's pressed flag: true while a finger holds it, deflected or not.
    bool IsRunning() const;
    /// Current speed in units per second.
    float CurrentMoveSpeed() const { return _currMoveSpeed; }
    /// The vertical fall vector of the last physics step.
    const glm::vec3& FallVelocity() const { return v_velocity; }

    void Update() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::CharacterController> _characterMover;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::FloatingJoystick> _joystickManager;
    float _moveSpeed = 5.f;
    float _currMoveSpeed = 0.f;
    float _gravity = 0.5f;
    glm::vec3 _movementDirection{0.f};
    glm::vec3 v_velocity{0.f};
    float _inputX = 0.f;
    float _inputZ = 0.f;
};

}  // namespace game
