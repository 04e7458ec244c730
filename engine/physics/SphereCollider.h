#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere centred on `center`; the object's largest scale component scales its radius.
class SphereCollider : public Collider {
public:
    static void Reflect(auto& type) {
        Collider::Reflect(type);
        type.Field("radius", &SphereCollider::_radius);
    }

    float Radius() const { return _radius; }
    void SetRadius(float radius);

    ColliderShape LocalShape() const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
