#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// The six planes of a view-projection's clip volume (OpenGL depth -1..1), for culling.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    /// False only when the sphere lies wholly outside one plane.
    bool Intersects(const glm::vec3& center, float radius) const;
    /// The same for the sphere moved along `sweep` (the capsule between its two places): false
    /// only when both places lie wholly outside one plane.
    bool IntersectsSwept(const glm::vec3& center, float radius, const glm::vec3& sweep) const;

private:
    glm::vec4 _planes[6];
};

}  // namespace engine
