#pragma once
// The map is walked on the ground plane: headings and distances between the hunter, animals,
// zones and shops are measured with the height dropped.
#include <glm/vec3.hpp>

namespace game {

/// `v` with its height (y) dropped: a point or direction on the ground plane.
inline glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.f;
    return v;
}

}  // namespace game
