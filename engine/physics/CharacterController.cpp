#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Finite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/WorldShape.h"

namespace engine {
namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationPasses = 3;
// A move stops this short of what it hits, so that the next sweep does not start in contact.
constexpr float kContactOffset = 1e-4f;
constexpr float kMinimumMove = 1e-5f;
constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
// Contacts whose normal rises at least this much hold the mover up (a ledge's edge under the
// capsule's cap does; a wall does not).
constexpr float kSupportNormalY = 0.05f;

/// What a slide touched.
struct Contacts {
    CollisionFlags flags = CollisionFlags::None;
    float lowestSide = std::numeric_limits<float>::infinity();  // height of the lowest wall contact
};

/// The capsule sweeps of one move. Sweeps use the capsule grown by the skin width, so the
/// capsule itself keeps that gap from whatever it slides along.
struct CapsuleMover {
    PhysicsWorld& physics;
    const GameObject* self;
    float radius;
    float halfSegment;
    float skin;
    float walkable;  // the smallest normal y of walkable ground

    bool Sweep(const glm::vec3& center, const glm::vec3& motion, RaycastHit& hit) const {
        const glm::vec3 half = kUp * halfSegment;
        return physics.CapsuleCast(center - half, center + half, radius + skin, motion, glm::length(motion),
                                   hit, PhysicsWorld::AllLayers, self);
    }

    /// Touching with the lower cap: something to stand on, if not to walk up.
    static bool Supports(const glm::vec3& normal) { return normal.y > kSupportNormalY; }

    CollisionFlags Classify(const glm::vec3& normal) const {
        if (normal.y >= walkable) return CollisionFlags::Below;
        if (normal.y <= -walkable) return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    /// Pushes the capsule out of solids that moved into it or into its skin (or that it started
    /// in), so that sweeps start clear of contact.
    void Depenetrate(glm::vec3& center) const {
        const glm::vec3 half = kUp * halfSegment;
        for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
            const glm::vec3 push = physics.ComputePenetration(center - half, center + half, radius + skin,
                                                              PhysicsWorld::AllLayers, self);
            const float depth = glm::length(push);
            if (depth < kMinimumMove) return;
            center += push * (1.f + kContactOffset / depth);
        }
    }

    /// Moves along `motion`, sliding along what it hits: along one surface, then along the
    /// crease of two, then stops. A wall (too steep to walk) is slid along horizontally, never
    /// climbed. With `stopOnGround`, walkable ground ends the move.
    Contacts Slide(glm::vec3& center, const glm::vec3& motion, bool stopOnGround) const {
        Contacts contacts;
        glm::vec3 remaining = motion;
        glm::vec3 firstPlane{0.f};
        int planes = 0;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float length = glm::length(remaining);
            if (length < kMinimumMove) break;
            RaycastHit hit;
            if (!Sweep(center, remaining, hit)) {
                center += remaining;
                break;
            }
            const glm::vec3 direction = remaining / length;
            const float travel = std::max(0.f, hit.distance - kContactOffset);
            center += direction * travel;
            const CollisionFlags kind = Classify(hit.normal);
            contacts.flags |= kind;
            if (kind == CollisionFlags::Sides)
                contacts.lowestSide = std::min(contacts.lowestSide, hit.point.y);
            if (stopOnGround && kind == CollisionFlags::Below) break;
            if (planes == 2) break;

            glm::vec3 normal = hit.normal;
            glm::vec3 rest = direction * (length - travel);
            if (kind == CollisionFlags::Below && motion.y == 0.f) {
                // Walking up a ramp keeps the horizontal pace and rises as the ramp does.
                rest.y = -(normal.x * rest.x + normal.z * rest.z) / normal.y;
            } else {
                rest -= normal * glm::dot(rest, normal);
            }
            if (kind == CollisionFlags::Sides && rest.y > 0.f && motion.y <= 0.f) {
                const glm::vec3 flat(normal.x, 0.f, normal.z);
                if (glm::length(flat) > 1e-6f) {
                    normal = glm::normalize(flat);
                    rest = direction * (length - travel);
                    rest.y = 0.f;
                    rest -= normal * glm::dot(rest, normal);
                }
            }
            if (planes == 1 && glm::dot(rest, firstPlane) < 0.f) {
                const glm::vec3 crease = glm::cross(firstPlane, normal);
                const float creaseLength = glm::length(crease);
                rest = creaseLength > 1e-6f
                           ? crease * (glm::dot(rest, crease) / (creaseLength * creaseLength))
                           : glm::vec3(0.f);
            }
            if (planes == 0) firstPlane = normal;
            ++planes;
            if (glm::dot(rest, motion) <= 0.f) break;  // never back against the requested move
            remaining = rest;
        }
        return contacts;
    }

    /// The move over a ledge: up by at most `step`, across, and down onto walkable ground.
    /// False when there is nothing to stand on after it.
    bool StepOver(glm::vec3& center, const glm::vec3& horizontal, float step, CollisionFlags& flags) const {
        glm::vec3 raised = center;
        RaycastHit hit;
        float up = step;
        if (Sweep(raised, kUp * step, hit)) up = std::max(0.f, hit.distance - kContactOffset);
        if (up < kMinimumMove) return false;
        raised.y += up;
        const CollisionFlags across = Slide(raised, horizontal, false).flags;
        if (!Sweep(raised, -kUp * (up + skin), hit) || Classify(hit.normal) != CollisionFlags::Below)
            return false;
        raised.y -= std::max(0.f, hit.distance - kContactOffset);
        center = raised;
        flags = across | CollisionFlags::Below;
        return true;
    }
};

}  // namespace

void CharacterController::SetRadius(float radius) {
    _radius = radius;
    RefreshBody();
}

void CharacterController::SetHeight(float height) {
    _height = height;
    RefreshBody();
}

ColliderShape CharacterController::LocalShape() const {
    ColliderShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = Center();
    shape.radius = _radius;
    shape.height = _height;
    shape.upright = true;
    return shape;
}

CollisionFlags CharacterController::Move(const glm::vec3& displacement) {
    PhysicsWorld* physics = Physics();
    if (!physics) {
        if (!_reportedInactive) {
            _reportedInactive = true;
            Log::Error(
                "CharacterController.Move needs an enabled controller on an active object, in a world "
                "with a PhysicsWorld.");
        }
        return CollisionFlags::None;
    }
    if (!WithinCoordinateLimit(displacement)) {
        if (!_reportedBadMove) {
            _reportedBadMove = true;
            Log::Error("\"" + GetGameObject().Name() +
                       "\": CharacterController.Move refused a non-finite or out-of-range displacement.");
        }
        return CollisionFlags::None;
    }
    Transform& transform = GetTransform();
    WorldShape shape =
        WorldShape::Place(LocalShape(), transform.Position(), transform.Rotation(), transform.LossyScale());
    if (!shape.Bounded()) shape = shape.Clamped();
    const CapsuleMover mover{*physics,
                             &GetGameObject(),
                             shape.radius,
                             shape.halfSegment,
                             std::max(_skinWidth, 0.f),
                             std::cos(glm::radians(std::clamp(_slopeLimit, 0.f, 90.f)))};
    const bool wasGrounded = IsGrounded();
    const glm::vec3 start = shape.origin;
    glm::vec3 center = start;
    mover.Depenetrate(center);

    CollisionFlags flags = CollisionFlags::None;
    const glm::vec3 horizontal(displacement.x, 0.f, displacement.z);
    if (glm::length(horizontal) >= kMinimumMove) {
        glm::vec3 slid = center;
        const Contacts contacts = mover.Slide(slid, horizontal, false);
        CollisionFlags slideFlags = contacts.flags;
        // Only a wall touched below the step height can be a ledge to climb.
        const float feet = center.y - shape.halfSegment - shape.radius;
        if (HasFlags(slideFlags, CollisionFlags::Sides) && wasGrounded && _stepOffset > 0.f &&
            contacts.lowestSide <= feet + _stepOffset) {
            glm::vec3 stepped = center;
            CollisionFlags stepFlags = CollisionFlags::None;
            if (mover.StepOver(stepped, horizontal, _stepOffset, stepFlags) &&
                glm::dot(stepped - slid, horizontal) > kMinimumMove) {
                slid = stepped;
                slideFlags = stepFlags;
            }
        }
        center = slid;
        flags |= slideFlags;
    }
    if (std::abs(displacement.y) >= kMinimumMove)
        flags |= mover.Slide(center, kUp * displacement.y, true).flags;

    if (!HasFlags(flags, CollisionFlags::Below) && displacement.y <= 0.f) {
        // Find the ground under the capsule; a grounded mover follows it down by up to a step.
        const float reach = std::max(wasGrounded ? _stepOffset : 0.f, mover.skin) + kContactOffset;
        RaycastHit hit;
        if (mover.Sweep(center, -kUp * reach, hit) && CapsuleMover::Supports(hit.normal)) {
            center.y -= std::max(0.f, hit.distance - kContactOffset);
            flags |= CollisionFlags::Below;
        }
    }

    transform.SetPosition(transform.Position() + (center - start));
    RefreshBody();
    const float seconds = GetWorld().GetTime().DeltaTime();
    _velocity = seconds > 0.f ? (center - start) / seconds : glm::vec3(0.f);
    _flags = flags;
    return flags;
}

}  // namespace engine
