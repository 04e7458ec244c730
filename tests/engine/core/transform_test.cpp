/*
 * Checks the transform maths and hierarchy through real objects in a World: axis directions, Euler
 * conversion, parenting, change versions, and behaviour under zero scales and extreme values. Most
 * expected poses are small enough to work out by hand from the parent's position, turn and scale.
 * A separate test covers the random number generator's repeatability and ranges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Finite.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Compares component by component with an absolute tolerance, so the default suits coordinates of
// modest size. Angles in degrees need a wider one.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, LeftHandedAxes) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    // Yaw +90 turns forward (+z) to +x; pitch +90 looks down.
    const Case cases[] = {{{0, 0, 0}, {0, 0, 1}},
                          {{0, 90, 0}, {1, 0, 0}},
                          {{0, -90, 0}, {-1, 0, 0}},
                          {{90, 0, 0}, {0, -1, 0}},
                          {{0, 180, 0}, {0, 0, -1}}};
    World world;
    // One transform serves all the cases, so SetEulerAngles must replace the rotation and not add
    // to it.
    Transform& t = world.CreateObject()->GetTransform();
    for (const Case& c : cases) {
        t.SetEulerAngles(c.euler);
        ExpectNear(t.Forward(), c.forward);
    }
}

// Many angle triples describe one rotation, so the inputs use the form QuatToEuler returns: 270
// and 315, not -90 and -45. Pitch stays below 90 degrees, where yaw and roll can no longer be told
// apart.
TEST(Transform, EulerRoundTrip) {
    const glm::vec3 angles[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 315}, {80, 100, 5}};
    for (const glm::vec3& a : angles)
        ExpectNear(QuatToEuler(EulerToQuat(a)), a, 1e-2f);
}

// The flag of SetParent chooses what survives a change of parent: true keeps the world pose, false
// keeps the local values.
TEST(Transform, HierarchyWorldPoseAndReparenting) {
    World world;
    GameObject* parent = world.CreateObject("P");
    GameObject* child = world.CreateObject("C", parent);
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.Position(), {12, 0, 0});  // local +z is world +x, scaled by 2
    ExpectNear(c.Forward(), {1, 0, 0});

    // The child becomes a root of its own, which is why two roots are counted below.
    c.SetParent(nullptr, true);
    ExpectNear(c.Position(), {12, 0, 0});
    EXPECT_EQ(world.Roots().size(), 2u);
    // As a root its local position equalled its world position, (12, 0, 0). Those numbers are now
    // read in the parent's space, so the object itself moves, to (10, 0, -24) in the world.
    c.SetParent(&p, false);
    ExpectNear(c.LocalPosition(), {12, 0, 0});
    EXPECT_EQ(world.Roots().size(), 1u);
    EXPECT_EQ(p.Find("C"), &c);
}

// Observers (the physics sync) record a version and compare it later: every change above a
// transform must show in it, also when the subtree was dirty already, and re-parenting must.
TEST(Transform, VersionChangesWithEveryChangeAboveAndWorldPoseFollows) {
    World world;
    Transform& root = world.CreateObject("Root")->GetTransform();
    Transform& middle = world.CreateObject("Middle", &root.GetGameObject())->GetTransform();
    Transform& leaf = world.CreateObject("Leaf", &middle.GetGameObject())->GetTransform();
    // Unrelated to the leaf at first, so moving it must not show; later it becomes Middle's
    // parent, and then it must.
    Transform& other = world.CreateObject("Other")->GetTransform();
    leaf.SetLocalPosition({0, 0, 1});

    uint64_t seen = leaf.Version();
    // Stores the version it reads, so each call answers for the time since the previous call. An
    // extra call would swallow a change.
    const auto changed = [&] {
        const uint64_t now = leaf.Version();
        const bool moved = now != seen;
        seen = now;
        return moved;
    };
    EXPECT_FALSE(changed());
    root.SetPosition({1, 0, 0});  // the subtree turns dirty
    EXPECT_TRUE(changed());
    middle.SetLocalRotation(EulerToQuat({0, 90, 0}));  // dirty already: no walk, still a change
    EXPECT_TRUE(changed());
    root.SetLocalScale({2, 2, 2});
    EXPECT_TRUE(changed());
    // The leaf's local +z of 1 turns to +x under Middle, doubles to 2 by the root's scale, and the
    // root's x of 1 makes 3.
    ExpectNear(leaf.Position(), {3, 0, 0});
    EXPECT_FALSE(changed());  // reading the pose is no change
    other.SetPosition({5, 5, 5});
    EXPECT_FALSE(changed());  // nor is a change elsewhere

    root.SetPosition({0, 0, 0});
    // The pose is read before the version is compared, to show that bringing it up to date does
    // not hide the change.
    ExpectNear(leaf.Position(), {2, 0, 0});
    EXPECT_TRUE(changed());
    // Middle keeps its local values and leaves the root's scale of 2 behind, so the leaf is now 1
    // and not 2 from its parent: 5 + 1 = 6.
    middle.SetParent(&other, false);
    EXPECT_TRUE(changed());
    ExpectNear(leaf.Position(), {6, 5, 5});  // Middle's own turn takes the leaf's +z to +x
    other.SetPosition({0, 0, 0});
    EXPECT_TRUE(changed());
    ExpectNear(leaf.Position(), {1, 0, 0});
}

// LookAt takes a point, not a direction: from (1, 0, 1), the target (1, 0, 5) lies along +z.
// Rotate then adds to the current rotation, turning forward from +x on to -z.
TEST(Transform, LookAtAndRotateAboutOwnAxis) {
    World world;
    Transform& t = world.CreateObject()->GetTransform();
    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, 5});
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt({5, 0, 1});
    ExpectNear(t.Forward(), {1, 0, 0});
    t.Rotate(glm::vec3(0, 1, 0), 90.f);
    ExpectNear(t.Forward(), {0, 0, -1});
}

// The object's own active flag is never touched. Its state in the hierarchy follows its parents,
// so it comes back once the object is a root again.
TEST(Transform, ReparentingUnderInactiveParentDeactivates) {
    World world;
    GameObject* hidden = world.CreateObject("Hidden");
    hidden->SetActive(false);
    GameObject* object = world.CreateObject("O");
    object->GetTransform().SetParent(&hidden->GetTransform());
    EXPECT_FALSE(object->ActiveInHierarchy());
    object->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(object->ActiveInHierarchy());
}

// Integer ranges leave out the upper bound, so Range(2, 5) gives 2, 3 or 4, while float ranges may
// reach it. An empty range such as (5, 5) returns its lower bound.
TEST(Random, SequenceFixedBySeedAndRangesHold) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    Random r(3);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int n = r.Range(2, 5);
        EXPECT_GE(n, 2);
        EXPECT_LT(n, 5);
        sawMin |= n == 2;
        const float f = r.Range(-1.5f, 2.5f);
        EXPECT_GE(f, -1.5f);
        EXPECT_LE(f, 2.5f);
        EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.f);
        EXPECT_LE(glm::length(r.InsideUnitCircle()), 1.f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(r.Range(5, 5), 5);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A parent scale of zero has no inverse, so converting a world position or scale to local values
// would divide by zero. Setting a world position, re-parenting with the world pose kept, and
// InverseTransformPoint all need that inverse.
TEST(Transform, ACollapsedParentNeverFillsItsChildWithNaN) {
    World world;
    GameObject* parent = world.CreateObject("P");
    GameObject* child = world.CreateObject("C", parent);
    parent->GetTransform().SetPosition({1, 2, 3});
    child->GetTransform().SetLocalPosition({0, 1, 0});
    parent->GetTransform().SetLocalScale({0, 0, 0});
    child->GetTransform().SetPosition({5, 5, 5});
    GameObject* other = world.CreateObject("O");
    other->GetTransform().SetParent(&parent->GetTransform(), true);
    for (GameObject* object : {child, other}) {
        const glm::vec3 p = object->GetTransform().Position();
        const glm::vec3 s = object->GetTransform().LocalScale();
        for (float v : {p.x, p.y, p.z, s.x, s.y, s.z})
            EXPECT_TRUE(std::isfinite(v)) << object->Name();
    }
    EXPECT_TRUE(std::isfinite(parent->GetTransform().InverseTransformPoint({1, 1, 1}).x));
    parent->GetTransform().SetLocalScale({1, 1, 1});
    // The world position set under the collapsed parent could not be converted, so the child keeps
    // its earlier local position and returns to it with the parent's scale.
    ExpectNear(child->GetTransform().LocalPosition(), {0, 1, 0});
}

// Two rules: a NaN or infinite value is refused and the old value stays, while a finite value that
// is too large is accepted but cut to kCoordinateLimit.
TEST(Transform, NonFiniteValuesAreRefusedAndFarOnesClamped) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    World world;
    GameObject* parent = world.CreateObject("Parent");
    parent->GetTransform().SetLocalScale(glm::vec3(2.f));
    Transform& t = world.CreateObject("Child", parent)->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1, 1, 1});
    t.SetLocalRotation(EulerToQuat({0, 90, 0}));
    const glm::quat turned = t.LocalRotation();

    LogCapture log;
    // The bad value sits in a different component each time, so a check of x alone would not pass.
    for (const glm::vec3& bad : {glm::vec3(nan, 0, 0), glm::vec3(0, inf, 0), glm::vec3(0, 0, -inf)}) {
        t.SetLocalPosition(bad);
        t.SetPosition(bad);
        t.Translate(bad, Space::World);
        t.SetLocalScale(bad);
        t.SetLocalRotation(glm::quat(bad.x, bad.y, bad.z, 1.f));
        t.SetEulerAngles(bad);
        // Compared exactly, because a refused call must leave the stored value untouched and not
        // recompute it.
        EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
        EXPECT_EQ(t.LocalScale(), glm::vec3(1));
        EXPECT_EQ(t.LocalRotation(), turned);
        EXPECT_TRUE(IsFinite(t.Position()));
    }
    // One line for the object, however often it is fed bad values.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "\"Child\": refused a non-finite position; it keeps its last one"));

    // Finite but absurd values stay where float maths cannot overflow.
    t.SetLocalPosition({3e38f, -3e38f, 5.f});
    // Components are clamped one by one: the signs are kept and the ordinary 5 passes unchanged.
    EXPECT_EQ(t.LocalPosition(), glm::vec3(kCoordinateLimit, -kCoordinateLimit, 5.f));
    t.SetPosition({1e30f, 0, 0});
    // The parent's scale of 2 halves 1e30 to 5e29, still beyond the limit. Clamping just the world
    // value first would give half the limit here, so the local result has to be clamped.
    EXPECT_EQ(t.LocalPosition().x, kCoordinateLimit);
    t.SetLocalScale(glm::vec3(1e30f));
    EXPECT_EQ(t.LocalScale(), glm::vec3(kCoordinateLimit));
    EXPECT_TRUE(IsFinite(t.Position()));
}

}  // namespace
}  // namespace engine
