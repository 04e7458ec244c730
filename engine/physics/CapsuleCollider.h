#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along the object's local y axis, centred on `center`. The y scale stretches its
/// height; the larger of the x and z scales widens its radius.
class CapsuleCollider : public Collider {
public:
    static void Reflect(auto& type) {
        Collider::Reflect(type);
        type.Field("radius", &CapsuleCollider::_radius).Field("height", &CapsuleCollider::_height);
    }

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// End to end, caps included; never less than the diameter.
    float Height() const { return _height; }
    void SetHeight(float height);

    ColliderShape LocalShape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.f;
};

}  // namespace engine
