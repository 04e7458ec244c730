#pragma once
// Bounds on the numbers the engine keeps in its scene: positions, scales and pointer pixels stay
// finite and within a range where float products (squares, matrices, bounding boxes) cannot
// overflow. Values from input, tweens, scripts and scene files are checked against them where
// they enter.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// The largest coordinate (world units or pixels) the engine accepts; far beyond any map or screen.
inline constexpr float kCoordinateLimit = 1e6f;

inline bool IsFinite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

/// Whether every component is finite and within ±kCoordinateLimit.
inline bool WithinCoordinateLimit(glm::vec2 v) {
    return IsFinite(v) && std::abs(v.x) <= kCoordinateLimit && std::abs(v.y) <= kCoordinateLimit;
}
inline bool WithinCoordinateLimit(const glm::vec3& v) {
    return IsFinite(v) && std::abs(v.x) <= kCoordinateLimit && std::abs(v.y) <= kCoordinateLimit &&
           std::abs(v.z) <= kCoordinateLimit;
}

/// Each component clamped to ±kCoordinateLimit (the caller has checked that it is finite).
inline glm::vec2 ClampCoordinates(glm::vec2 v) {
    return {std::clamp(v.x, -kCoordinateLimit, kCoordinateLimit),
            std::clamp(v.y, -kCoordinateLimit, kCoordinateLimit)};
}
inline glm::vec3 ClampCoordinates(const glm::vec3& v) {
    return {std::clamp(v.x, -kCoordinateLimit, kCoordinateLimit),
            std::clamp(v.y, -kCoordinateLimit, kCoordinateLimit),
            std::clamp(v.z, -kCoordinateLimit, kCoordinateLimit)};
}

}  // namespace engine
