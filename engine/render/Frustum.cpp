/*
 * Culls spheres against six planes taken from a view-projection matrix, whose normals point into
 * the visible volume.
 */
#include "engine/render/Frustum.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {

Frustum::Frustum(const glm::mat4& viewProjection) {
    // Each plane is the sum or difference of the fourth row with another row of the matrix.
    const glm::mat4 m = glm::transpose(viewProjection);
    _planes[0] = m[3] + m[0];
    _planes[1] = m[3] - m[0];
    _planes[2] = m[3] + m[1];
    _planes[3] = m[3] - m[1];
    _planes[4] = m[3] + m[2];
    _planes[5] = m[3] - m[2];
    // Unit normals make dot plus w a distance in world units, comparable with a radius.
    for (glm::vec4& p : _planes)
        p /= glm::length(glm::vec3(p));
}

bool Frustum::Intersects(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : _planes)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

bool Frustum::IntersectsSwept(const glm::vec3& center, float radius, const glm::vec3& sweep) const {
    for (const glm::vec4& p : _planes) {
        const float start = glm::dot(glm::vec3(p), center) + p.w;
        // Distance changes linearly along the sweep, so the larger end decides: radius 1, start -3
        // and a sweep of +2.5 give -0.5, which is kept.
        if (std::max(start, start + glm::dot(glm::vec3(p), sweep)) < -radius) return false;
    }
    return true;
}

}  // namespace engine
