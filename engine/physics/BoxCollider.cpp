/*
 * Builds an unscaled box shape on request; the setter stores the new size before it refreshes the
 * body.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    RefreshBody();
}

ColliderShape BoxCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = Center();
    shape.size = _size;
    return shape;
}

}  // namespace engine
