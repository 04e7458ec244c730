#pragma once
// A collider's shape placed in the world (scale applied), and the exact overlap tests that the
// queries run after the broadphase. Private to engine/physics.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 origin{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere and capsule
    float halfSegment = 0.f;      // capsule: half the distance between its cap centres

    /// The local shape under an object's world position, rotation and (lossy) scale.
    static WorldShape Place(const ColliderShape& local, const glm::vec3& position, const glm::quat& rotation,
                            const glm::vec3& scale);
    /// Moves the shape to an object's new position and rotation, its dimensions kept: what
    /// Place would give for the same local shape and scale.
    void Pose(const ColliderShape& local, const glm::vec3& position, const glm::quat& rotation,
              const glm::vec3& scale);

    /// Whether every number is finite and within ±kCoordinateLimit.
    bool Bounded() const;
    /// A copy with every number made finite and within ±kCoordinateLimit, so that the collision
    /// library never sees a NaN or infinite box.
    WorldShape Clamped() const;

    /// Same kind and dimensions (so the same collision shape serves both).
    bool SameDimensions(const WorldShape& other) const;
    /// The capsule's axis in the world.
    glm::vec3 Axis() const { return rotation * glm::vec3(0.f, 1.f, 0.f); }
    /// Whether a sphere touches or overlaps the shape.
    bool OverlapsSphere(const glm::vec3& center, float sphereRadius) const;
};

}  // namespace engine
