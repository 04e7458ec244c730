#pragma once
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

/// A box centred on `center`, turning and scaling with its object.
class BoxCollider : public Collider {
public:
    static void Reflect(auto& type) {
        Collider::Reflect(type);
        type.Field("size", &BoxCollider::_size);
    }

    /// Full size along each local axis, before the object's scale.
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    ColliderShape LocalShape() const override;

private:
    glm::vec3 _size{1.f};
};

}  // namespace engine
