#pragma once
// The character mover: an upright capsule moved by displacements that slide along solid
// colliders. Gravity and speeds are the caller's business.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// Where the last move touched something.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
/// Whether `flags` holds every flag of `test`.
constexpr bool HasFlags(CollisionFlags flags, CollisionFlags test) {
    return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(test)) == static_cast<uint8_t>(test) &&
           test != CollisionFlags::None;
}

class CharacterController : public Collider {
public:
    static void Reflect(auto& type) {
        Collider::Reflect(type);
        type.Field("radius", &CharacterController::_radius)
            .Field("height", &CharacterController::_height)
            .Field("slopeLimit", &CharacterController::_slopeLimit)
            .Field("stepOffset", &CharacterController::_stepOffset)
            .Field("skinWidth", &CharacterController::_skinWidth);
    }

    /// Moves by `displacement` (world units), sliding along solid colliders, climbing ledges up
    /// to the step offset and following the ground down by as much; never passes through a
    /// collider. Returns where the move touched something.
    CollisionFlags Move(const glm::vec3& displacement);
    /// Whether the last move ended resting on something under the capsule (ground, or the edge
    /// of a ledge under its lower cap).
    bool IsGrounded() const { return HasFlags(_flags, CollisionFlags::Below); }
    /// The flags of the last move.
    CollisionFlags Flags() const { return _flags; }
    /// The last move's actual displacement over the current step (or frame) time.
    const glm::vec3& Velocity() const { return _velocity; }

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// End to end, caps included.
    float Height() const { return _height; }
    void SetHeight(float height);
    /// Steepest walkable ground, in degrees from flat.
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }
    /// Tallest ledge that a move climbs.
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float stepOffset) { _stepOffset = stepOffset; }
    /// Gap kept between the capsule and the colliders it touches.
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float skinWidth) { _skinWidth = skinWidth; }

    bool IsMover() const override { return true; }
    ColliderShape LocalShape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.f;
    float _slopeLimit = 45.f;
    float _stepOffset = 0.3f;
    float _skinWidth = 0.08f;

    CollisionFlags _flags = CollisionFlags::None;
    glm::vec3 _velocity{0.f};
    bool _reportedInactive = false;
    bool _reportedBadMove = false;
};

}  // namespace engine
