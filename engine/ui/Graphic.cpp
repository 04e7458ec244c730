/*
 * Computes a graphic's vertex colour; the group's factor scales alpha only.
 */
#include "engine/ui/Graphic.h"

namespace engine {

glm::vec4 Graphic::DrawColor(float groupAlpha) const {
    glm::vec4 color = _color.ToVec4() * _tint.ToVec4();
    color.a *= groupAlpha;
    return color;
}

}  // namespace engine
