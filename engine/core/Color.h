/*
 * Keeps a colour as four floats, opaque white by default and never clamped here, and converts it
 * to and from glm::vec4.
 */
#pragma once
#include <glm/vec4.hpp>

namespace engine {

/// Linear RGBA, each 0..1.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    glm::vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
