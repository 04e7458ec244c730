/*
 * Describes a sphere collider by its centre and radius before scaling, and refreshes the body
 * whenever the radius is set.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    RefreshBody();
}

ColliderShape SphereCollider::LocalShape() const {
    ColliderShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.center = Center();
    shape.radius = _radius;
    return shape;
}

}  // namespace engine
