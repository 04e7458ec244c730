/*
 * Turns a collider's local shape and its object's position, rotation and scale into a world-space
 * box, sphere or capsule, and tests that against spheres. Place sets the dimensions and leaves
 * origin and rotation to Pose, which can also run alone when only those change. Place enforces
 * just a lower bound on sizes, so oversized values stay in the result; Bounded detects them and
 * Clamped returns a copy forced into range.
 */
#include "engine/physics/internal/WorldShape.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Finite.h"

namespace engine {
namespace {

// Shapes scaled to nothing keep a speck of size, so that the collision library never sees a
// degenerate shape.
constexpr float kMinimumDimension = 1e-4f;

bool BoundedDimension(float d) {
    return std::isfinite(d) && std::abs(d) <= kCoordinateLimit;
}

// A finite negative becomes 0, so callers that need a positive size apply the minimum again
// afterwards.
float ClampDimension(float d) {
    return std::isfinite(d) ? std::clamp(d, 0.f, kCoordinateLimit) : kMinimumDimension;
}

}  // namespace

WorldShape WorldShape::Place(const ColliderShape& local, const glm::vec3& position, const glm::quat& rotation,
                             const glm::vec3& scale) {
    // Mirroring must not make sizes negative, yet Pose gets the signed scale so that the centre
    // offset is mirrored.
    const glm::vec3 s = glm::abs(scale);
    WorldShape shape;
    shape.kind = local.kind;
    shape.Pose(local, position, rotation, scale);
    switch (local.kind) {
        case ShapeKind::Box:
            shape.halfExtents = glm::max(0.5f * glm::abs(local.size) * s, glm::vec3(kMinimumDimension));
            break;
        case ShapeKind::Sphere:
            shape.radius = std::max(std::abs(local.radius) * std::max({s.x, s.y, s.z}), kMinimumDimension);
            break;
        case ShapeKind::Capsule: {
            shape.radius = std::max(std::abs(local.radius) * std::max(s.x, s.z), kMinimumDimension);
            // The height includes both caps. Radius 0.5 and height 2 at scale 1 give a half
            // segment of 0.5; with y scale 0.25 the half height is raised from 0.25 to 0.5, the
            // segment shrinks to 0 and the capsule becomes a sphere.
            const float halfHeight = std::max(0.5f * std::abs(local.height) * s.y, shape.radius);
            shape.halfSegment = halfHeight - shape.radius;
            break;
        }
    }
    return shape;
}

void WorldShape::Pose(const ColliderShape& local, const glm::vec3& position, const glm::quat& rotation,
                      const glm::vec3& scale) {
    // The centre offset turns with the object even for an upright shape, which drops only its own
    // rotation.
    origin = position + rotation * (scale * local.center);
    this->rotation = local.upright ? glm::quat(1.f, 0.f, 0.f, 0.f) : glm::normalize(rotation);
}

bool WorldShape::Bounded() const {
    return WithinCoordinateLimit(origin) && IsFinite(rotation) && WithinCoordinateLimit(halfExtents) &&
           BoundedDimension(radius) && BoundedDimension(halfSegment);
}

WorldShape WorldShape::Clamped() const {
    WorldShape shape = *this;
    for (int axis = 0; axis < 3; ++axis) {
        shape.origin[axis] =
            std::isfinite(origin[axis]) ? std::clamp(origin[axis], -kCoordinateLimit, kCoordinateLimit) : 0.f;
        shape.halfExtents[axis] = std::max(ClampDimension(halfExtents[axis]), kMinimumDimension);
    }
    if (!IsFinite(rotation)) shape.rotation = glm::quat(1.f, 0.f, 0.f, 0.f);
    shape.radius = std::max(ClampDimension(radius), kMinimumDimension);
    shape.halfSegment = ClampDimension(halfSegment);
    return shape;
}

// Compares exactly and ignores origin and rotation, so a shape that merely moved still matches.
bool WorldShape::SameDimensions(const WorldShape& other) const {
    return kind == other.kind && halfExtents == other.halfExtents && radius == other.radius &&
           halfSegment == other.halfSegment;
}

bool WorldShape::OverlapsSphere(const glm::vec3& center, float sphereRadius) const {
    switch (kind) {
        case ShapeKind::Box: {
            // In the box's own frame the nearest point is a plain clamp. A centre inside the box
            // clamps to itself, leaving a zero gap that counts as overlap.
            const glm::vec3 local = glm::inverse(rotation) * (center - origin);
            const glm::vec3 closest = glm::clamp(local, -halfExtents, halfExtents);
            const glm::vec3 gap = local - closest;
            return glm::dot(gap, gap) <= sphereRadius * sphereRadius;
        }
        case ShapeKind::Sphere: {
            const glm::vec3 gap = center - origin;
            const float reach = radius + sphereRadius;
            return glm::dot(gap, gap) <= reach * reach;
        }
        case ShapeKind::Capsule: {
            const glm::vec3 axis = Axis();
            // Finds the nearest point on the segment between the cap centres; the rest is a sphere
            // test around it.
            const float t = std::clamp(glm::dot(center - origin, axis), -halfSegment, halfSegment);
            const glm::vec3 gap = center - (origin + axis * t);
            const float reach = radius + sphereRadius;
            return glm::dot(gap, gap) <= reach * reach;
        }
    }
    return false;
}

}  // namespace engine
