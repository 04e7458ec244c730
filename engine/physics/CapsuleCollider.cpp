/*
 * Builds an unscaled capsule shape from two dimensions, each stored before the body is refreshed.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    RefreshBody();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    RefreshBody();
}

ColliderShape CapsuleCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = Center();
    shape.radius = _radius;
    // Caps included: the default height 2 with radius 0.5 leaves a straight part of 1.
    shape.height = _height;
    return shape;
}

}  // namespace engine
