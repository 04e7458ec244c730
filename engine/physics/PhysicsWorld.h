#pragma once
// The world's collision scene: every registered collider, the queries over them, and the
// per-step trigger notices. Collision detection only; nothing here simulates bodies.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/WorldSystem.h"

namespace engine {

class Collider;
class GameObject;

/// What a cast hit first.
struct RaycastHit {
    glm::vec3 point{0.f};
    /// The surface normal at the hit, facing the caster.
    glm::vec3 normal{0.f};
    /// How far the cast shape travelled before touching.
    float distance = 0.f;
    Collider* collider = nullptr;
};

class PhysicsWorld final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Physics;
    /// A layer mask that takes every layer.
    static constexpr int AllLayers = -1;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Writes the colliders on `layerMask`'s layers that touch the sphere into `buffer`, at most
    /// `size` of them, in the broadphase's order; returns the count written. Triggers only when
    /// asked.
    int OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int size,
                      int layerMask = AllLayers, bool includeTriggers = false) const;

    /// Sweeps a sphere from `origin` along `direction` for up to `maxDistance` (at most 100 000
    /// units) and reports the nearest collider on `layerMask`; colliders that the sphere already
    /// touches at `origin` are passed through.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit& hit, int layerMask = AllLayers, bool includeTriggers = false) const;

    /// A sphere cast of radius zero; colliders holding `origin` are passed through.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 int layerMask = AllLayers, bool includeTriggers = false) const;

    /// Sweeps the capsule with cap centres `point1` and `point2` against solid colliders (never
    /// triggers, never those of `ignore`). A collider that the capsule already overlaps stops it
    /// at distance zero when the sweep heads into it, and lets it go when it heads out; along the
    /// capsule's own axis only overlaps of the leading cap count so.
    bool CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                     const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                     int layerMask = AllLayers, const GameObject* ignore = nullptr) const;

    /// The shortest move that takes the capsule out of the solid collider it overlaps most
    /// deeply (zero when it overlaps none); triggers and colliders of `ignore` do not count.
    glm::vec3 ComputePenetration(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                 int layerMask = AllLayers, const GameObject* ignore = nullptr) const;

    /// Moves every collider whose transform changed since its last sync to where its object is
    /// now. The physics step does this first; queries between steps see the last synced poses.
    void SyncTransforms();
    /// Registered colliders.
    int ColliderCount() const;

    /// Syncs transforms, then tells triggers and movers about their overlaps: enter on the first
    /// step, stay on each later one, exit on the first step apart. A collider that is disabled,
    /// deactivated or destroyed ends its overlaps at once, with exits to the sides told of them.
    void OnPhysicsStep(World& world, float stepSeconds) override;

private:
    friend class Collider;

    void Register(Collider& collider);
    /// Removes the collider and ends its trigger overlaps with exit notices.
    void Unregister(Collider& collider);
    /// Re-registers after a change of the trigger or moving flag.
    void Reinsert(Collider& collider);
    void Refresh(Collider& collider);
    /// Removes the collider without notices (its component is going away).
    void Detach(Collider& collider);

    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
