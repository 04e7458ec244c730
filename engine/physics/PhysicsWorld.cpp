#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/TriggerDispatch.h"
#include "engine/physics/WorldShape.h"

namespace engine {

/// One registered collider's collision object and shape, sized for the world.
struct ColliderBody {
    Collider* collider = nullptr;
    const Transform* transform = nullptr;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    WorldShape world;
    uint32_t version = 0;
    uint32_t serial = 0;  // the collider's, copied for the trigger bookkeeping
    size_t index = 0;     // in Impl::bodies
    bool mover = false;
    bool trigger = false;
};

namespace {

// Movers meet everything; statics meet only movers, so that the broadphase never pairs two
// statics.
constexpr int kMoverGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;

// Sweep hits whose normal is this close to square with the sweep are grazes, not stops.
constexpr float kGrazing = 1e-3f;

// Casts further than this are cut, so that an "infinite" distance stays finite in floats.
constexpr float kMaxCastDistance = 100000.f;

ColliderBody* BodyOf(const btCollisionObject* object) {
    return static_cast<ColliderBody*>(object->getUserPointer());
}

ColliderBody* BodyOf(const btBroadphaseProxy* proxy) {
    return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

bool InMask(int layerMask, int layer) {
    return ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

bool SameObject(const ColliderBody& body, const GameObject* object) {
    return object && &body.collider->GetGameObject() == object;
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

/// Nearest hit of a sweep, filtered by layer, trigger flag, object and start overlap.
struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderBody& body = *BodyOf(proxy);
        if (body.trigger && !includeTriggers) return false;
        if (!InMask(layerMask, body.collider->Layer()) || SameObject(body, ignore)) return false;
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

    int layerMask = PhysicsWorld::AllLayers;
    bool includeTriggers = false;
    const GameObject* ignore = nullptr;
    bool skipStartOverlaps = false;
    glm::vec3 start{0.f};
    float startRadius = 0.f;
};

struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderBody& body = *BodyOf(proxy);
        if (body.trigger && !includeTriggers) return false;
        if (!InMask(layerMask, body.collider->Layer())) return false;
        return !body.world.OverlapsSphere(origin, 0.f);
    }

    int layerMask = PhysicsWorld::AllLayers;
    bool includeTriggers = false;
    glm::vec3 origin{0.f};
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
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderBody& body = *BodyOf(proxy);
        return !body.trigger && InMask(layerMask, body.collider->Layer()) && !SameObject(body, ignore);
    }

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
    int layerMask = PhysicsWorld::AllLayers;
    const GameObject* ignore = nullptr;
    float deepest = 0.f;
    glm::vec3 push{0.f};
};

/// A trigger and the collider overlapping it, as found in one step.
struct Overlap {
    uint64_t key;
    Collider* trigger;
    Collider* other;
};

/// The colliders that one body overlaps and forms a tracked trigger pair with: a trigger and a
/// collider of another object, at least one of the two a mover.
struct TriggerContacts : btCollisionWorld::ContactResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderBody& body = *BodyOf(proxy);
        return (body.trigger || self->trigger) && (body.mover || self->mover) && &body != self &&
               &body.collider->GetGameObject() != &self->collider->GetGameObject();
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0.f) return 0;
        const btCollisionObject* object =
            a->getCollisionObject() == &self->object ? b->getCollisionObject() : a->getCollisionObject();
        ColliderBody* other = BodyOf(object);
        if (other == last) return 0;  // further contact points with the same collider
        last = other;
        found->push_back(MakeOverlap(*self, *other));
        return 0;
    }

    static Overlap MakeOverlap(const ColliderBody& first, const ColliderBody& second) {
        // The trigger side is told first; two triggers go by registration serial.
        const bool firstIsTrigger = first.trigger && (!second.trigger || first.serial < second.serial);
        const ColliderBody& trigger = firstIsTrigger ? first : second;
        const ColliderBody& other = firstIsTrigger ? second : first;
        return {(uint64_t{trigger.serial} << 32) | other.serial, trigger.collider, other.collider};
    }

    ColliderBody* self = nullptr;
    ColliderBody* last = nullptr;
    std::vector<Overlap>* found = nullptr;
};

}  // namespace

struct PhysicsWorld::Impl {
    Impl()
        : configuration(SmallPools()),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &configuration) {
        // A moving proxy's tree volume reaches one half-size ahead along its motion, so that a
        // walker stays inside it for several steps instead of being reinserted (and re-paired)
        // at nearly every step; queries still test the exact shapes.
        broadphase.m_prediction = 1.f;
    }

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

    void Place(ColliderBody& body, bool inWorld) {
        const Transform& t = *body.transform;
        const WorldShape shape =
            WorldShape::Place(body.collider->LocalShape(), t.Position(), t.Rotation(), t.LossyScale());
        if (!body.shape || !shape.SameDimensions(body.world)) {
            std::unique_ptr<btCollisionShape> fresh = MakeShape(shape);
            body.object.setCollisionShape(fresh.get());
            body.shape = std::move(fresh);
        }
        body.world = shape;
        body.object.setWorldTransform(ToBullet(shape.origin, shape.rotation));
        body.version = t.Version();
        if (inWorld) world.updateSingleAabb(&body.object);
    }

    /// Sweeps `shape` from `from` by `offset`; the nearest hit that `filter` lets through.
    bool Sweep(const btConvexShape& shape, const btTransform& from, const glm::vec3& offset,
               SweepFilter& filter, RaycastHit& hit) const {
        const btTransform to(from.getRotation(), from.getOrigin() + ToBullet(offset));
        world.convexSweepTest(&shape, from, to, filter);
        if (!filter.hasHit()) return false;
        hit.point = ToGlm(filter.m_hitPointWorld);
        hit.normal = glm::normalize(ToGlm(filter.m_hitNormalWorld));
        hit.distance = filter.m_closestHitFraction * glm::length(offset);
        hit.collider = BodyOf(filter.m_hitCollisionObject)->collider;
        return true;
    }

    void Remove(ColliderBody& body) {
        world.removeCollisionObject(&body.object);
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
        TriggerContacts contacts;
        contacts.found = &found;
        // Every pair has a mover and a trigger in it, so the queries go out from the shorter of
        // the two lists: a herd of movers past a few zones, or one hero among many zones.
        for (ColliderBody* body : triggers.size() < movers.size() ? triggers : movers) {
            contacts.self = body;
            contacts.last = nullptr;
            world.contactTest(&body->object, contacts);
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

    /// Takes the collider's pairs out of the table (in key order).
    std::vector<Pair> TakePairs(const Collider& collider) {
        std::vector<Pair> taken;
        std::erase_if(pairs, [&](const Pair& pair) {
            if (pair.trigger != &collider && pair.other != &collider) return false;
            taken.push_back(pair);
            return true;
        });
        return taken;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;

    std::vector<std::unique_ptr<ColliderBody>> bodies;
    std::vector<ColliderBody*> movers;    // by serial, so that overlaps are found in a stable order
    std::vector<ColliderBody*> triggers;  // by serial, likewise
    std::vector<Pair> pairs;              // by key
    std::vector<Overlap> found;
    std::vector<Pair> next;
    std::vector<Planned> plan;
    std::vector<const btDbvtNode*> walk;  // scratch stack of OverlapSphere
    uint32_t nextSerial = 1;
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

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
    body.transform = &collider.GetTransform();
    body.serial = collider._serial;
    body.mover = collider.IsMover();
    body.trigger = collider.IsTrigger();
    body.object.setUserPointer(&body);
    if (!body.mover) body.object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    _impl->Place(body, false);
    _impl->world.addCollisionObject(&body.object, body.mover ? kMoverGroup : kStaticGroup,
                                    body.mover ? btBroadphaseProxy::AllFilter : kMoverGroup);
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
    std::vector<Ending> endings;
    for (const Impl::Pair& pair : _impl->TakePairs(collider))
        endings.push_back({pair.trigger, pair.other, pair.toldTrigger, pair.toldOther});
    for (const Ending& ending : endings) {
        if (!ending.trigger || !ending.other) continue;
        Impl::SendExit({0, ending.trigger.Get(), ending.other.Get(), ending.toldTrigger, ending.toldOther});
    }
}

void PhysicsWorld::Reinsert(Collider& collider) {
    Unregister(collider);
    if (collider.IsActiveAndEnabled() && collider.IsAlive()) Register(collider);
}

void PhysicsWorld::Refresh(Collider& collider) {
    if (collider._body) _impl->Place(*collider._body, true);
}

void PhysicsWorld::Detach(Collider& collider) {
    if (!collider._body) return;
    _impl->Remove(*collider._body);
    _impl->TakePairs(collider);
    collider._body = nullptr;
    collider._physics = nullptr;
}

void PhysicsWorld::SyncTransforms() {
    for (const auto& body : _impl->bodies)
        if (body->transform->Version() != body->version) _impl->Place(*body, true);
}

void PhysicsWorld::OnPhysicsStep(World&, float) {
    SyncTransforms();
    // Keeps the broadphase trees balanced and settles still proxies into the static tree.
    _impl->world.computeOverlappingPairs();
    _impl->FindOverlaps();
    _impl->PlanNotices();
    for (const Impl::Planned& planned : _impl->plan)
        _impl->Deliver(planned);
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int size,
                                int layerMask, bool includeTriggers) const {
    if (!buffer || size <= 0 || radius < 0.f) return 0;
    // A walk of the broadphase trees of our own: it prunes by the sphere rather than its box,
    // and stops as soon as the buffer is full.
    const btVector3 c = ToBullet(center);
    std::vector<const btDbvtNode*>& stack = _impl->walk;
    int count = 0;
    for (const btDbvt& tree : _impl->broadphase.m_sets) {
        stack.clear();
        if (tree.m_root) stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!BoxTouchesSphere(node->volume, c, radius)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[1]);
                stack.push_back(node->childs[0]);
                continue;
            }
            const ColliderBody& body = *BodyOf(static_cast<const btBroadphaseProxy*>(node->data));
            if (body.trigger && !includeTriggers) continue;
            if (!body.world.OverlapsSphere(center, radius) || !InMask(layerMask, body.collider->Layer()))
                continue;
            buffer[count++] = body.collider;
            if (count == size) return count;
        }
    }
    return count;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit& hit, int layerMask, bool includeTriggers) const {
    const float length = glm::length(direction);
    if (length <= 0.f || maxDistance <= 0.f || radius < 0.f) return false;
    const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    const glm::vec3 offset = direction / length * std::min(maxDistance, kMaxCastDistance);
    SweepFilter sweep(from.getOrigin(), from.getOrigin() + ToBullet(offset));
    sweep.layerMask = layerMask;
    sweep.includeTriggers = includeTriggers;
    sweep.skipStartOverlaps = true;
    sweep.start = origin;
    sweep.startRadius = radius;
    return _impl->Sweep(btSphereShape(radius), from, offset, sweep, hit);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, int layerMask, bool includeTriggers) const {
    const float length = glm::length(direction);
    if (length <= 0.f || maxDistance <= 0.f) return false;
    const float distance = std::min(maxDistance, kMaxCastDistance);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction / length * distance);
    RayFilter ray(from, to);
    ray.layerMask = layerMask;
    ray.includeTriggers = includeTriggers;
    ray.origin = origin;
    _impl->world.rayTest(from, to, ray);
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
    const float length = glm::length(direction);
    if (length <= 0.f || maxDistance <= 0.f || radius < 0.f) return false;
    const glm::vec3 dir = direction / length;
    const glm::vec3 offset = dir * std::min(maxDistance, kMaxCastDistance);
    float halfSegment = 0.f;
    const btTransform pose = CapsulePose(point1, point2, halfSegment);
    const glm::vec3 axis = ToGlm(pose.getBasis().getColumn(1));
    SweepFilter sweep(pose.getOrigin(), pose.getOrigin() + ToBullet(offset));
    sweep.layerMask = layerMask;
    sweep.ignore = ignore;
    // Along its own axis the leading cap meets anything first (the rest of the capsule only
    // passes where that cap has been), and a sphere sweep costs a fraction of a capsule's.
    if (halfSegment < 1e-6f || glm::length(glm::cross(axis, dir)) < 1e-4f) {
        const float lead = glm::dot(axis, dir) >= 0.f ? halfSegment : -halfSegment;
        const btTransform cap(btQuaternion::getIdentity(), pose.getOrigin() + ToBullet(axis * lead));
        return _impl->Sweep(btSphereShape(radius), cap, offset, sweep, hit);
    }
    return _impl->Sweep(btCapsuleShape(radius, 2.f * halfSegment), pose, offset, sweep, hit);
}

glm::vec3 PhysicsWorld::ComputePenetration(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                           int layerMask, const GameObject* ignore) const {
    float halfSegment = 0.f;
    const btTransform pose = CapsulePose(point1, point2, halfSegment);
    btCapsuleShape capsule(radius, 2.f * halfSegment);
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(pose);
    DeepestContact contact;
    contact.probe = &probe;
    contact.layerMask = layerMask;
    contact.ignore = ignore;
    _impl->world.contactTest(&probe, contact);
    return contact.push;
}

}  // namespace engine
