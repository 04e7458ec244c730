#pragma once
// Base of every collider: a solid or trigger volume on a scene object, registered with the
// world's PhysicsWorld while the component is enabled and its object active.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
struct ColliderBody;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

/// A collider's shape in its object's frame, before the object's scale is applied.
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};   // box: full size along each local axis
    float radius = 0.5f;   // sphere and capsule
    float height = 2.f;    // capsule: end to end, along local y
    bool upright = false;  // keeps to world up whatever the object's rotation

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    static void Reflect(auto& type) {
        type.Field("isTrigger", &Collider::_isTrigger)
            .Field("isMoving", &Collider::_isMoving)
            .Field("center", &Collider::_center);
    }

    /// A trigger reports overlaps with movers instead of blocking them.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    /// Marked as moving: its overlaps with triggers are tracked each physics step.
    bool IsMoving() const { return _isMoving; }
    void SetMoving(bool moving);
    /// True when trigger overlaps are tracked for this collider (marked as moving, or a mover).
    virtual bool IsMover() const { return _isMoving; }
    /// The shape's centre in the object's local frame.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    /// The layer of the collider's object, which layer masks of queries test.
    int Layer() const;

    /// The shape in the object's frame, from the collider's fields.
    virtual ColliderShape LocalShape() const = 0;
    /// Registered with a PhysicsWorld (enabled, active and a PhysicsWorld present).
    bool IsRegistered() const { return _body != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    /// Moves the body to its new layer's queries at once.
    void OnLayerChanged() override { RefreshBody(); }

protected:
    Collider() = default;
    /// Brings the registered body up to date with the fields and the transform, now.
    void RefreshBody();
    /// The physics world it is registered with; null while unregistered.
    PhysicsWorld* Physics() const { return _physics; }

private:
    friend class PhysicsWorld;

    PhysicsWorld* _physics = nullptr;  // set while registered
    ColliderBody* _body = nullptr;     // owned by _physics
    uint32_t _serial = 0;              // order of first registration; orders trigger notices

    bool _isTrigger = false;
    bool _isMoving = false;
    glm::vec3 _center{0.f};
};

}  // namespace engine
