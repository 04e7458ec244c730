#pragma once
// Rotation helpers for the hunter and the animals (left-handed world, y up, +z forward).
#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace game {

/// The rotation whose forward is `direction` with `up` as the up hint; identity for a zero
/// direction.
inline glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = {0.f, 1.f, 0.f}) {
    if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1.f, 0.f, 0.f, 0.f);
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0.f, 0.f, 1.f), f);
    r = glm::normalize(r);
    return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

/// Spherical interpolation with the factor clamped to 0..1.
inline glm::quat SlerpClamped(const glm::quat& from, const glm::quat& to, float t) {
    return glm::slerp(from, to, std::clamp(t, 0.f, 1.f));
}

}  // namespace game
