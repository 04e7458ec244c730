#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/BlockPool.h"
#include "engine/core/Finite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ScratchVector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/LayerTrees.h"
#include "engine/physics/internal/TriggerDispatch.h"
#include "engine/physics/internal/WorldShape.h"

namespace engine {

/// One registered collider's collision object and shape, sized for the world.
struct ColliderBody {
    // From the block pool: loot and respawned animals register colliders during play.
    static void* operator new(size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* body) noexcept { BlockPool::Release(body); }

    Collider* collider = nullptr;
    const GameObject* owner = nullptr;
    const Transform* transform = nullptr;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    WorldShape world;
    // What `world` was made from: while they stay, a move only poses it again.
    ColliderShape local;
    glm::vec3 scale{0.f};
    btDbvtVolume bounds;  // the shape's exact box; the tree leaf may reach further
    btDbvtNode* leaf = nullptr;
    int tree = 0;
    uint64_t version = 0;
    uint32_t serial = 0;  // the collider's, copied for the trigger bookkeeping
    size_t index = 0;     // in Impl::bodies
    bool mover = false;
    bool trigger = false;
    bool clampLogged = false;
};

namespace {

// Sweep hits whose normal is this close to square with the sweep are grazes, not stops.
constexpr float kGrazing = 1e-3f;

// Casts further than this are cut, so that an "infinite" distance stays finite in floats.
constexpr float kMaxCastDistance = 100000.f;

ColliderBody* BodyOf(const btCollisionObject* object) {
    return static_cast<ColliderBody*>(object->getUserPointer());
}

ColliderBody& BodyOf(void* leafData) {
    return *static_cast<ColliderBody*>(leafData);
}

bool SameObject(const ColliderBody& body, const GameObject* object) {
    return body.owner == object;
}

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case ShapeKind::Capsule:
            return std::make_unique<btCapsuleShape>(shape.radius, 2.f * shape.halfSegment);
    }
    return nullptr;
}

/// The pose of a capsule given by its cap centres (Bullet's capsules lie along their y axis).
btTransform CapsulePose(const glm::vec3& point1, const glm::vec3& point2, float& halfSegment) {
    const glm::vec3 axis = point2 - point1;
    const float length = glm::length(axis);
    halfSegment = 0.5f * length;
    glm::quat rotation(1.f, 0.f, 0.f, 0.f);
    if (length > 1e-6f) rotation = glm::rotation(glm::vec3(0.f, 1.f, 0.f), axis / length);
    return ToBullet(0.5f * (point1 + point2), rotation);
}

/// Nearest hit of a sweep over the trees of its layers; passes over one object and, when asked,
/// over what the sweep starts in.
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}

    bool Accepts(const ColliderBody& body) const {
        if (SameObject(body, ignore)) return false;
        return !(skipStartOverlaps && body.world.OverlapsSphere(start, startRadius));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // A surface that the sweep runs along (a wall beside a mover going down) does not stop it.
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace)
            normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
        const btVector3 sweep = (m_convexToWorld - m_convexFromWorld).normalized();
        if (normal.normalized().dot(sweep) > -kGrazing) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    uint64_t trees = 0;
    const GameObject* ignore = nullptr;
    bool skipStartOverlaps = false;
    glm::vec3 start{0.f};
    float startRadius = 0.f;
};

/// Whether an axis-aligned box comes within `radius` of `center`.
bool BoxTouchesSphere(const btDbvtVolume& box, const btVector3& center, float radius) {
    const btVector3& lo = box.Mins();
    const btVector3& hi = box.Maxs();
    float gap = 0.f;
    for (int axis = 0; axis < 3; ++axis) {
        const float below = lo[axis] - center[axis];
        const float above = center[axis] - hi[axis];
        const float d = std::max({below, above, 0.f});
        gap += d * d;
    }
    return gap <= radius * radius;
}

/// The deepest overlap of a probe with solid colliders.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = point.getDistance();
        if (depth >= deepest) return 0;
        deepest = depth;
        // The normal points from the other object towards the probe when the probe is `a`.
        const btVector3 normal =
            a->getCollisionObject() == probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        push = ToGlm(normal) * -depth;
        return 0;
    }

    const btCollisionObject* probe = nullptr;
    float deepest = 0.f;
    glm::vec3 push{0.f};
};

/// A trigger and the collider overlapping it, as found in one step.
struct Overlap {
    uint64_t key;
    Collider* trigger;
    Collider* other;
};

/// Whether two shapes touch or overlap (the pair test reports separated shapes too).
struct Touching : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0.f) touching = true;
        return 0;
    }

    bool touching = false;
};

/// Whether two bodies form a tracked trigger pair: a trigger and a collider of another object,
/// at least one of the two a mover.
bool TrackedPair(const ColliderBody& a, const ColliderBody& b) {
    return (a.trigger || b.trigger) && (a.mover || b.mover) && &a != &b && a.owner != b.owner;
}

Overlap MakeOverlap(const ColliderBody& first, const ColliderBody& second) {
    // The trigger side is told first; two triggers go by registration serial.
    const bool firstIsTrigger = first.trigger && (!second.trigger || first.serial < second.serial);
    const ColliderBody& trigger = firstIsTrigger ? first : second;
    const ColliderBody& other = firstIsTrigger ? second : first;
    return {(uint64_t{trigger.serial} << 32) | other.serial, trigger.collider, other.collider};
}

// Bullet allocates a tree node for each leaf that moves out of its volume and shapes and work
// lists as colliders come and go; its allocations go to the block pool, which asks Bullet for
// no more than the 16-byte alignment that it gives.
void* BulletAllocate(size_t size, int) {
    return BlockPool::Allocate(size);
}

void BulletRelease(void* block) {
    BlockPool::Release(block);
}

/// Before the first of Bullet's objects exists, and for good: a block must go back to the
/// allocator it came from.
void PoolBulletAllocations() {
    static const bool pooled = [] {
        btAlignedAllocSetCustomAligned(BulletAllocate, BulletRelease);
        return true;
    }();
    (void)pooled;
}

/// Whether a query's point and radius are numbers the trees can be walked with: a NaN or
/// infinite probe finds nothing rather than reaching the collision library.
bool QueryBounded(const glm::vec3& point, float radius) {
    return WithinCoordinateLimit(point) && std::isfinite(radius) && radius >= 0.f &&
           radius <= kCoordinateLimit;
}

/// Whether a cast's direction and distance can be followed.
bool CastBounded(const glm::vec3& direction, float maxDistance) {
    return IsFinite(direction) && maxDistance > 0.f && glm::length(direction) > 0.f;
}

/// A box test for the tree walks.
struct TouchesBox {
    bool operator()(const btDbvtVolume& volume) const { return Intersect(volume, box); }
    const btDbvtVolume& box;
};

}  // namespace

struct PhysicsWorld::Impl {
    Impl()
        : configuration(SmallPools()),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &configuration) {}

    static btDefaultCollisionConstructionInfo SmallPools() {
        // Queries make short-lived algorithms only; the default pools (4096 each) are far more
        // than needed and slow to create for every world.
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 64;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }

    /// A trigger overlap that has been (or is about to be) told to each side.
    struct Pair {
        uint64_t key;
        Collider* trigger;
        Collider* other;
        bool toldTrigger = false;
        bool toldOther = false;
    };

    struct Planned {
        uint64_t key;
        TriggerNotice notice;
    };

    /// Fits the body's shape and tree leaf to its transform (and its leaf to its object's layer).
    void Place(ColliderBody& body) {
        const Transform& t = *body.transform;
        const ColliderShape local = body.collider->LocalShape();
        const glm::vec3 position = t.Position(), scale = t.LossyScale();
        const glm::quat rotation = t.Rotation();
        // A walker's step changes its pose only: the dimensions (and their checks) stand.
        WorldShape shape = body.world;
        bool remake = !body.shape || !(local == body.local) || scale != body.scale;
        if (!remake) {
            shape.Pose(local, position, rotation, scale);
            remake = !WithinCoordinateLimit(shape.origin) || !IsFinite(shape.rotation);
        }
        if (remake) {
            shape = WorldShape::Place(local, position, rotation, scale);
            if (!shape.Bounded()) {
                if (!body.clampLogged)
                    Log::Warning(
                        "\"" + body.owner->Name() +
                        "\": collider placed out of bounds (non-finite or beyond a million units); clamped");
                body.clampLogged = true;
                shape = shape.Clamped();
            }
            if (!body.shape || !shape.SameDimensions(body.world)) {
                std::unique_ptr<btCollisionShape> fresh = MakeShape(shape);
                body.object.setCollisionShape(fresh.get());
                body.shape = std::move(fresh);
            }
            body.local = local;
            body.scale = scale;
        }
        body.world = shape;
        body.object.setWorldTransform(ToBullet(shape.origin, shape.rotation));
        body.version = t.Version();
        btVector3 min, max;
        body.shape->getAabb(body.object.getWorldTransform(), min, max);
        const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
        const int tree = LayerTrees::TreeOf(body.owner->Layer(), body.trigger);
        if (body.leaf && tree != body.tree) {
            trees.Remove(body.tree, body.leaf);
            body.leaf = nullptr;
        }
        if (!body.leaf) {
            body.tree = tree;
            body.leaf = trees.Insert(tree, bounds, &body);
        } else if (body.mover) {
            trees.Track(tree, body.leaf, bounds, bounds.Mins() - body.bounds.Mins());
        } else {
            trees.Refit(tree, body.leaf, bounds);
        }
        body.bounds = bounds;
    }

    /// Sweeps `shape` from `from` by `offset` (its turn unchanged along the way); the nearest
    /// hit that `filter` lets through. `boxMin` and `boxMax` bound the shape around its origin
    /// at that turn.
    bool Sweep(const btConvexShape& shape, const btTransform& from, const glm::vec3& offset,
               const btVector3& boxMin, const btVector3& boxMax, SweepFilter& filter, RaycastHit& hit) {
        const btTransform to(from.getBasis(), from.getOrigin() + ToBullet(offset));
        trees.WalkSegment(filter.trees, from.getOrigin(), to.getOrigin(), boxMin, boxMax, [&](void* data) {
            ColliderBody& body = BodyOf(data);
            if (filter.m_closestHitFraction == 0.f || !filter.Accepts(body)) return;
            btCollisionWorld::objectQuerySingle(&shape, from, to, &body.object, body.shape.get(),
                                                body.object.getWorldTransform(), filter, 0.f);
        });
        if (!filter.hasHit()) return false;
        hit.point = ToGlm(filter.m_hitPointWorld);
        hit.normal = glm::normalize(ToGlm(filter.m_hitNormalWorld));
        hit.distance = filter.m_closestHitFraction * glm::length(offset);
        hit.collider = BodyOf(filter.m_hitCollisionObject)->collider;
        return true;
    }

    /// A sphere sweep, with the one sphere shape that every sphere cast reuses: a probe cast
    /// each physics step by every walker of a herd should not build and free a shape each time.
    bool SweepSphere(const btVector3& center, float radius, const glm::vec3& offset, SweepFilter& filter,
                     RaycastHit& hit) {
        castSphere.setUnscaledRadius(radius);
        const btTransform from(btMatrix3x3::getIdentity(), center);
        // A sphere's box at any turn: its radius (which is also its margin) every way.
        const btVector3 reach(radius, radius, radius);
        return Sweep(castSphere, from, offset, -reach, reach, filter, hit);
    }

    void Remove(ColliderBody& body) {
        trees.Remove(body.tree, body.leaf);
        if (body.mover) std::erase(movers, &body);
        if (body.trigger) std::erase(triggers, &body);
        const size_t index = body.index;
        std::unique_ptr<ColliderBody> owned = std::move(bodies[index]);
        if (index + 1 != bodies.size()) {
            bodies[index] = std::move(bodies.back());
            bodies[index]->index = index;
        }
        bodies.pop_back();
    }

    int Find(uint64_t key) const {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const Pair& pair, uint64_t k) { return pair.key < k; });
        return it != pairs.end() && it->key == key ? static_cast<int>(it - pairs.begin()) : -1;
    }

    /// Collects every trigger overlap of every mover, sorted by key.
    void FindOverlaps() {
        found.clear();
        // Every pair has a mover and a trigger in it, so the queries go out from the shorter of
        // the two lists: a herd of movers past a few zones, or one hero among many zones. A
        // solid mover looks only among triggers.
        const uint64_t everything = LayerTrees::Select(PhysicsWorld::AllLayers, true, true);
        const uint64_t allTriggers = LayerTrees::Select(PhysicsWorld::AllLayers, false, true);
        for (ColliderBody* self : triggers.size() < movers.size() ? triggers : movers) {
            trees.Walk(self->trigger ? everything : allTriggers, TouchesBox{self->bounds}, [&](void* data) {
                ColliderBody& other = BodyOf(data);
                if (!TrackedPair(*self, other)) return true;
                Touching touching;
                world.contactPairTest(&self->object, &other.object, touching);
                if (touching.touching) found.push_back(MakeOverlap(*self, other));
                return true;
            });
        }
        std::sort(found.begin(), found.end(),
                  [](const Overlap& a, const Overlap& b) { return a.key < b.key; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const Overlap& a, const Overlap& b) { return a.key == b.key; }),
                    found.end());
    }

    /// Merges this step's overlaps into the pair table and plans the notices, in key order.
    void PlanNotices() {
        plan.clear();
        next.clear();
        size_t i = 0, j = 0;
        while (i < pairs.size() || j < found.size()) {
            if (j == found.size() || (i < pairs.size() && pairs[i].key < found[j].key)) {
                next.push_back(pairs[i]);  // kept until its exit is delivered
                plan.push_back({pairs[i++].key, TriggerNotice::Exit});
            } else if (i == pairs.size() || found[j].key < pairs[i].key) {
                next.push_back({found[j].key, found[j].trigger, found[j].other});
                plan.push_back({found[j++].key, TriggerNotice::Enter});
            } else {
                next.push_back(pairs[i++]);
                plan.push_back({found[j++].key, TriggerNotice::Stay});
            }
        }
        std::swap(pairs, next);
    }

    /// Delivers one planned notice, unless a hook has ended the pair in the meantime (its exit
    /// then went out with the unregistration).
    void Deliver(const Planned& planned) {
        int index = Find(planned.key);
        if (index < 0) return;
        Collider* trigger = pairs[index].trigger;
        Collider* other = pairs[index].other;
        switch (planned.notice) {
            case TriggerNotice::Enter:
                pairs[index].toldTrigger = true;
                TriggerDispatch::Send(TriggerNotice::Enter, *trigger, *other);
                index = Find(planned.key);
                if (index < 0) return;
                pairs[index].toldOther = true;
                TriggerDispatch::Send(TriggerNotice::Enter, *other, *trigger);
                break;
            case TriggerNotice::Stay:
                TriggerDispatch::Send(TriggerNotice::Stay, *trigger, *other);
                if (Find(planned.key) < 0) return;
                TriggerDispatch::Send(TriggerNotice::Stay, *other, *trigger);
                break;
            case TriggerNotice::Exit: {
                const Pair pair = pairs[index];
                pairs.erase(pairs.begin() + index);
                SendExit(pair);
                break;
            }
        }
    }

    static void SendExit(const Pair& pair) {
        if (pair.toldTrigger && !TriggerDispatch::Send(TriggerNotice::Exit, *pair.trigger, *pair.other))
            return;
        if (pair.toldOther) TriggerDispatch::Send(TriggerNotice::Exit, *pair.other, *pair.trigger);
    }

    /// Takes the collider's pairs out of the table, handing each to `take` (in key order).
    template <class Take>
    void TakePairs(const Collider& collider, const Take& take) {
        std::erase_if(pairs, [&](const Pair& pair) {
            if (pair.trigger != &collider && pair.other != &collider) return false;
            take(pair);
            return true;
        });
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    // The collision world lends its pair tests; its own broadphase stays empty, as the layer
    // trees hold the colliders.
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    LayerTrees trees;
    btSphereShape castSphere{1.f};

    std::vector<std::unique_ptr<ColliderBody>> bodies;
    std::vector<ColliderBody*> movers;    // by serial, so that overlaps are found in a stable order
    std::vector<ColliderBody*> triggers;  // by serial, likewise
    std::vector<Pair> pairs;              // by key
    std::vector<Overlap> found;
    std::vector<Pair> next;
    std::vector<Planned> plan;
    uint32_t nextSerial = 1;
};

PhysicsWorld::PhysicsWorld() {
    PoolBulletAllocations();
    _impl = std::make_unique<Impl>();
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders still registered (their world is going away) must not point at freed bodies.
    while (!_impl->bodies.empty())
        Detach(*_impl->bodies.back()->collider);
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(_impl->bodies.size());
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider._body) return;
    if (collider._serial == 0) collider._serial = _impl->nextSerial++;
    auto owned = std::make_unique<ColliderBody>();
    ColliderBody& body = *owned;
    body.collider = &collider;
    body.owner = &collider.GetGameObject();
    body.transform = &collider.GetTransform();
    body.serial = collider._serial;
    body.mover = collider.IsMover();
    body.trigger = collider.IsTrigger();
    body.object.setUserPointer(&body);
    _impl->Place(body);
    body.index = _impl->bodies.size();
    _impl->bodies.push_back(std::move(owned));
    const auto bySerial = [](const ColliderBody* a, const ColliderBody* b) { return a->serial < b->serial; };
    if (body.mover) {
        auto& movers = _impl->movers;
        movers.insert(std::upper_bound(movers.begin(), movers.end(), &body, bySerial), &body);
    }
    if (body.trigger) {
        auto& triggers = _impl->triggers;
        triggers.insert(std::upper_bound(triggers.begin(), triggers.end(), &body, bySerial), &body);
    }
    collider._physics = this;
    collider._body = &body;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (!collider._body) return;
    _impl->Remove(*collider._body);
    collider._body = nullptr;
    collider._physics = nullptr;
    // Exits go out after the collider has left, so that the hooks' own queries no longer see it.
    // A hook may destroy a collider of a later pair, hence the references.
    struct Ending {
        Ref<Collider> trigger, other;
        bool toldTrigger, toldOther;
    };
    ScratchVector<Ending> endings;
    _impl->TakePairs(collider, [&](const Impl::Pair& pair) {
        endings->push_back({pair.trigger, pair.other, pair.toldTrigger, pair.toldOther});
    });
    for (const Ending& ending : *endings) {
        if (!ending.trigger || !ending.other) continue;
        Impl::SendExit({0, ending.trigger.Get(), ending.other.Get(), ending.toldTrigger, ending.toldOther});
    }
}

void PhysicsWorld::Reinsert(Collider& collider) {
    Unregister(collider);
    if (collider.IsActiveAndEnabled() && collider.IsAlive()) Register(collider);
}

void PhysicsWorld::Refresh(Collider& collider) {
    if (collider._body) _impl->Place(*collider._body);
}

void PhysicsWorld::Detach(Collider& collider) {
    if (!collider._body) return;
    _impl->Remove(*collider._body);
    _impl->TakePairs(collider, [](const Impl::Pair&) {});
    collider._body = nullptr;
    collider._physics = nullptr;
}

void PhysicsWorld::SyncTransforms() {
    for (const auto& body : _impl->bodies)
        if (body->transform->Version() != body->version) _impl->Place(*body);
}

void PhysicsWorld::OnPhysicsStep(World&, float) {
    SyncTransforms();
    _impl->trees.Rebalance();
    _impl->FindOverlaps();
    _impl->PlanNotices();
    for (const Impl::Planned& planned : _impl->plan)
        _impl->Deliver(planned);
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int size,
                                int layerMask, bool includeTriggers) const {
    if (!buffer || size <= 0 || !QueryBounded(center, radius)) return 0;
    // Prunes by the sphere rather than its box, and stops as soon as the buffer is full.
    const btVector3 c = ToBullet(center);
    int count = 0;
    _impl->trees.Walk(
        LayerTrees::Select(layerMask, true, includeTriggers),
        [&](const btDbvtVolume& volume) { return BoxTouchesSphere(volume, c, radius); },
        [&](void* data) {
            const ColliderBody& body = BodyOf(data);
            if (body.world.OverlapsSphere(center, radius)) buffer[count++] = body.collider;
            return count < size;
        });
    return count;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit& hit, int layerMask, bool includeTriggers) const {
    if (!QueryBounded(origin, radius) || !CastBounded(direction, maxDistance)) return false;
    const float length = glm::length(direction);
    const btVector3 from = ToBullet(origin);
    const glm::vec3 offset = direction / length * std::min(maxDistance, kMaxCastDistance);
    SweepFilter sweep(from, from + ToBullet(offset));
    sweep.trees = LayerTrees::Select(layerMask, true, includeTriggers);
    sweep.skipStartOverlaps = true;
    sweep.start = origin;
    sweep.startRadius = radius;
    return _impl->SweepSphere(from, radius, offset, sweep, hit);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, int layerMask, bool includeTriggers) const {
    if (!QueryBounded(origin, 0.f) || !CastBounded(direction, maxDistance)) return false;
    const float length = glm::length(direction);
    const float distance = std::min(maxDistance, kMaxCastDistance);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction / length * distance);
    btCollisionWorld::ClosestRayResultCallback ray(from, to);
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    const btVector3 zero(0.f, 0.f, 0.f);
    _impl->trees.WalkSegment(
        LayerTrees::Select(layerMask, true, includeTriggers), from, to, zero, zero, [&](void* data) {
            ColliderBody& body = BodyOf(data);
            if (body.world.OverlapsSphere(origin, 0.f)) return;
            btCollisionWorld::rayTestSingle(fromPose, toPose, &body.object, body.shape.get(),
                                            body.object.getWorldTransform(), ray);
        });
    if (!ray.hasHit()) return false;
    hit.point = ToGlm(ray.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(ray.m_hitNormalWorld));
    hit.distance = ray.m_closestHitFraction * distance;
    hit.collider = BodyOf(ray.m_collisionObject)->collider;
    return true;
}

bool PhysicsWorld::CapsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                               const glm::vec3& direction, float maxDistance, RaycastHit& hit, int layerMask,
                               const GameObject* ignore) const {
    if (!QueryBounded(point1, radius) || !QueryBounded(point2, radius) ||
        !CastBounded(direction, maxDistance))
        return false;
    const float length = glm::length(direction);
    const glm::vec3 dir = direction / length;
    const glm::vec3 offset = dir * std::min(maxDistance, kMaxCastDistance);
    float halfSegment = 0.f;
    const btTransform pose = CapsulePose(point1, point2, halfSegment);
    const glm::vec3 axis = ToGlm(pose.getBasis().getColumn(1));
    SweepFilter sweep(pose.getOrigin(), pose.getOrigin() + ToBullet(offset));
    sweep.trees = LayerTrees::Select(layerMask, true, false);
    sweep.ignore = ignore;
    // Along its own axis the leading cap meets anything first (the rest of the capsule only
    // passes where that cap has been), and a sphere sweep costs a fraction of a capsule's.
    if (halfSegment < 1e-6f || glm::length(glm::cross(axis, dir)) < 1e-4f) {
        const float lead = glm::dot(axis, dir) >= 0.f ? halfSegment : -halfSegment;
        return _impl->SweepSphere(pose.getOrigin() + ToBullet(axis * lead), radius, offset, sweep, hit);
    }
    const btCapsuleShape capsule(radius, 2.f * halfSegment);
    btVector3 boxMin, boxMax;
    capsule.getAabb(btTransform(pose.getBasis()), boxMin, boxMax);
    return _impl->Sweep(capsule, pose, offset, boxMin, boxMax, sweep, hit);
}

glm::vec3 PhysicsWorld::ComputePenetration(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                           int layerMask, const GameObject* ignore) const {
    if (!QueryBounded(point1, radius) || !QueryBounded(point2, radius)) return glm::vec3(0.f);
    float halfSegment = 0.f;
    const btTransform pose = CapsulePose(point1, point2, halfSegment);
    btCapsuleShape capsule(radius, 2.f * halfSegment);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(pose);
    btVector3 min, max;
    capsule.getAabb(pose, min, max);
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    DeepestContact contact;
    contact.probe = &probe;
    _impl->trees.Walk(LayerTrees::Select(layerMask, true, false), TouchesBox{box}, [&](void* data) {
        ColliderBody& body = BodyOf(data);
        if (!SameObject(body, ignore)) _impl->world.contactPairTest(&probe, &body.object, contact);
        return true;
    });
    return contact.push;
}

}  // namespace engine
