/*
 * Places colliders in a PhysicsScene and checks what overlap spheres, rays and swept spheres find
 * there: which collider, at what distance and with what normal. Two timings run through the cases.
 * A change of layer, enabled state or shape counts at the next query, while a moved transform
 * counts only after a physics step or SyncTransforms. The remaining cases hold the results steady
 * as a still field settles, use colliders in a world without a PhysicsWorld, and feed in huge or
 * non-finite numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine {
namespace {

using test::PhysicsScene;

/// Names of the objects an overlap query finds (sorted), with a large buffer.
std::vector<std::string> Overlapping(PhysicsWorld& physics, const glm::vec3& center, float radius,
                                     int mask = PhysicsWorld::AllLayers, bool triggers = false) {
    // 32 slots are more than the scenes queried through this helper hold, so no result is cut off.
    Collider* buffer[32] = {};
    const int count = physics.OverlapSphere(center, radius, buffer, 32, mask, triggers);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(buffer[i]->GetGameObject().Name());
    // Sorting frees the tests from the order in which the query finds things; expected lists must
    // therefore be written in alphabetical order.
    std::sort(names.begin(), names.end());
    return names;
}

using Names = std::vector<std::string>;

TEST(OverlapSphere, NeverWritesPastTheBuffer) {
    PhysicsScene scene;
    float x = 0.f;
    for (const char* name : {"b0", "b1", "b2", "b3", "b4"})
        scene.Box(name, {x++, 0, 0}, {0.5f, 0.5f, 0.5f});
    // An address that no collider has. It is never dereferenced, only compared, to tell the slots
    // the query wrote from those it left alone.
    Collider* const sentinel = reinterpret_cast<Collider*>(0x1);
    struct Case {
        int size;
        int expected;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{8, 5}}) {
        // Two slots more than the size passed on, so a write past the end lands on a sentinel
        // where the loop below can see it, instead of in foreign memory.
        std::vector<Collider*> buffer(static_cast<size_t>(c.size) + 2, sentinel);
        // The sphere covers all five boxes, so the count is the smaller of the buffer size and 5:
        // size 3 gives 3, size 8 gives 5.
        EXPECT_EQ(scene.physics.OverlapSphere({2, 0, 0}, 10.f, buffer.data(), c.size), c.expected) << c.size;
        for (int i = 0; i < c.expected; ++i)
            EXPECT_NE(buffer[static_cast<size_t>(i)], sentinel);
        for (size_t i = static_cast<size_t>(c.expected); i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], sentinel) << "size " << c.size << ", slot " << i;
        // Each collider is written once.
        std::sort(buffer.begin(), buffer.begin() + c.expected);
        // Sorting has put equal pointers next to each other, so a collider written twice would be
        // found here.
        EXPECT_EQ(std::adjacent_find(buffer.begin(), buffer.begin() + c.expected),
                  buffer.begin() + c.expected);
    }
    // A null buffer finds nothing, even with a size above zero.
    EXPECT_EQ(scene.physics.OverlapSphere({2, 0, 0}, 10.f, nullptr, 4), 0);
}

TEST(OverlapSphere, ExactShapesDecideNotBounds) {
    PhysicsScene scene;
    scene.Sphere("sphere", {0, 0, 0}, 1.f);
    BoxCollider* box = scene.Box("box", {10, 0, 0}, {2, 2, 2});
    box->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.f), glm::vec3(0, 1, 0)));
    // The box was turned after its collider was added, and a turn reaches the queries only at a
    // step.
    scene.Step();
    // Near the sphere's bounding-box corner, outside the sphere itself.
    EXPECT_EQ(Overlapping(scene.physics, {0.9f, 0.9f, 0}, 0.2f), Names{});
    // (0.7, 0.7) is 0.99 from the centre and so inside the sphere. The point before, (0.9, 0.9),
    // is 1.27 away, more than the two radii of 1 and 0.2 together, though it lies within the
    // bounding box.
    EXPECT_EQ(Overlapping(scene.physics, {0.7f, 0.7f, 0}, 0.05f), Names{"sphere"});
    // The turned box reaches sqrt(2) along x, its unturned self only 1.
    EXPECT_EQ(Overlapping(scene.physics, {11.3f, 0, 0}, 0.05f), Names{"box"});
    // This point would be inside the unturned box. After the turn the box covers the points whose
    // x and z offsets add up to at most 1.41, and here they add up to 1.8.
    EXPECT_EQ(Overlapping(scene.physics, {10.9f, 0, 0.9f}, 0.05f), Names{});
}

TEST(OverlapSphere, LayerMasksAndTriggers) {
    PhysicsScene scene;
    scene.Box("default", {0, 0, 0}, {1, 1, 1});
    scene.Box("animal", {1, 0, 0}, {1, 1, 1})->GetGameObject().SetLayer(8);
    scene.Box("obstacle", {2, 0, 0}, {1, 1, 1})->GetGameObject().SetLayer(9);
    BoxCollider* top = scene.Box("top", {3, 0, 0}, {1, 1, 1});
    top->GetGameObject().SetLayer(31);
    BoxCollider* zone = scene.Box("zone", {4, 0, 0}, {1, 1, 1});
    zone->SetIsTrigger(true);
    zone->GetGameObject().SetLayer(8);
    const glm::vec3 c{2, 0, 0};
    struct Case {
        int mask;
        bool triggers;
        Names expected;
    };
    // Bit n of the mask admits layer n. Layer 31 falls on the sign bit of an int, so the shift is
    // done on an unsigned value and the mask passed on is negative. A trigger must pass both
    // tests, which is why a mask of 0 finds nothing even with triggers on.
    const Case cases[] = {
        {PhysicsWorld::AllLayers, false, {"animal", "default", "obstacle", "top"}},
        {PhysicsWorld::AllLayers, true, {"animal", "default", "obstacle", "top", "zone"}},
        {1 << 8, false, {"animal"}},
        {1 << 8, true, {"animal", "zone"}},
        {(1 << 8) | (1 << 9), false, {"animal", "obstacle"}},
        {static_cast<int>(1u << 31), false, {"top"}},
        {0, true, {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Overlapping(scene.physics, c, 5.f, k.mask, k.triggers), k.expected) << k.mask;
    // The layer is read at query time.
    top->GetGameObject().SetLayer(8);
    // No step has run since the layer changed. The zone is on layer 8 as well, but is left out
    // because triggers are off by default.
    EXPECT_EQ(Overlapping(scene.physics, c, 5.f, 1 << 8), (Names{"animal", "top"}));
}

TEST(OverlapSphere, DisabledInactiveAndDestroyedDropOutAtTheNextQuery) {
    PhysicsScene scene;
    BoxCollider* a = scene.Box("a", {0, 0, 0}, {1, 1, 1});
    GameObject* parent = scene.world.CreateObject("parent");
    scene.Box("b", {1, 0, 0}, {1, 1, 1}, parent);
    BoxCollider* c = scene.Box("c", {2, 0, 0}, {1, 1, 1});
    BoxCollider* d = scene.Box("d", {3, 0, 0}, {1, 1, 1});
    PhysicsWorld& physics = scene.physics;
    EXPECT_EQ(Overlapping(physics, {1.5f, 0, 0}, 5.f), (Names{"a", "b", "c", "d"}));

    // Four ways to drop out: the component disabled, a parent made inactive, the whole object
    // destroyed, and the collider alone destroyed. No step runs before the query, so each must
    // take effect by itself.
    a->SetEnabled(false);
    parent->SetActive(false);
    scene.world.Destroy(&c->GetGameObject());
    scene.world.Destroy(d);  // the component alone
    EXPECT_EQ(Overlapping(physics, {1.5f, 0, 0}, 5.f), Names{});
    // The colliders have left the world's count as well, rather than merely being filtered from
    // the result.
    EXPECT_EQ(physics.ColliderCount(), 0);

    // Disabling and deactivating can be undone, again without a step; the two destroyed colliders
    // stay gone.
    a->SetEnabled(true);
    parent->SetActive(true);
    EXPECT_EQ(Overlapping(physics, {1.5f, 0, 0}, 5.f), (Names{"a", "b"}));
}

TEST(OverlapSphere, CollidersFollowPositionRotationAndScaleAtEachStep) {
    PhysicsScene scene;
    GameObject* parent = scene.world.CreateObject("parent");
    // The plank is 4 long and so reaches 2 to each side. The probes sit 0.2 inside or outside an
    // end, which tells a right length from a slightly wrong one.
    BoxCollider* plank = scene.Box("plank", {0, 0, 0}, {4, 0.2f, 0.2f}, parent);
    PhysicsWorld& physics = scene.physics;
    EXPECT_EQ(Overlapping(physics, {1.8f, 0, 0}, 0.05f), Names{"plank"});

    // Moving the parent moves the child's collider, at the next step.
    parent->GetTransform().SetPosition({0, 0, 10});
    EXPECT_EQ(Overlapping(physics, {1.8f, 0, 10}, 0.05f), Names{}) << "not before the step";
    scene.Step();
    EXPECT_EQ(Overlapping(physics, {1.8f, 0, 10}, 0.05f), Names{"plank"});
    EXPECT_EQ(Overlapping(physics, {1.8f, 0, 0}, 0.05f), Names{});

    // Turned a quarter about y, the plank lies along z.
    parent->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    scene.Step();
    EXPECT_EQ(Overlapping(physics, {1.8f, 0, 10}, 0.05f), Names{});
    // The parent is at z = 10, so the turned plank ends at 12 and 11.8 is still inside.
    EXPECT_EQ(Overlapping(physics, {0, 0, 11.8f}, 0.05f), Names{"plank"});

    // Scaled twice as large, it reaches twice as far.
    parent->GetTransform().SetLocalScale({2, 2, 2});
    scene.Step();
    // The doubled scale moves the end from 12 to 14, between this probe at 13.8 and the next at
    // 14.2.
    EXPECT_EQ(Overlapping(physics, {0, 0, 13.8f}, 0.05f), Names{"plank"});
    EXPECT_EQ(Overlapping(physics, {0, 0, 14.2f}, 0.05f), Names{});

    // A shape change takes effect at once; SyncTransforms brings moves in between steps.
    plank->SetSize({8, 0.2f, 0.2f});
    // The new size is scaled too: 8 times 2 is 16, so the plank reaches 8 from z = 10 and ends at
    // 18. No step has run since SetSize.
    EXPECT_EQ(Overlapping(physics, {0, 0, 17.8f}, 0.05f), Names{"plank"});
    parent->GetTransform().SetPosition({0, 0, 0});
    // Takes the parent's new position over without running a step. Back at the origin, the plank
    // ends at z = 8.
    physics.SyncTransforms();
    EXPECT_EQ(Overlapping(physics, {0, 0, 7.8f}, 0.05f), Names{"plank"});
}

TEST(Queries, FindAMovingColliderWhereItIsAtEveryStep) {
    // A moving collider's broadphase volume runs ahead of it; every query still answers for the
    // shape where it stands now, on the layer it has now.
    PhysicsScene scene;
    SphereCollider* walker = scene.Sphere("walker", {0, 0, 0}, 0.5f);
    walker->SetMoving(true);
    PhysicsWorld& physics = scene.physics;
    RaycastHit hit;
    for (int step = 1; step <= 40; ++step) {
        // 0.3 per step leads to x = 12 at step 40, where the rays after the loop are aimed.
        const float x = 0.3f * static_cast<float>(step);
        walker->GetTransform().SetPosition({x, 0, 0});
        scene.Step();
        EXPECT_EQ(Overlapping(physics, {x, 0.45f, 0}, 0.05f), Names{"walker"}) << step;
        // The probe starts 0.55 from the centre, just clear of the radius of 0.5, so a result here
        // would come from the enlarged volume and not from the shape.
        EXPECT_EQ(Overlapping(physics, {x + 0.6f, 0, 0}, 0.05f), Names{}) << "ahead, step " << step;
        EXPECT_EQ(Overlapping(physics, {x - 0.6f, 0, 0}, 0.05f), Names{}) << "behind, step " << step;
        ASSERT_TRUE(physics.Raycast({x, 5, 0}, {0, -1, 0}, 10.f, hit)) << step;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        ASSERT_TRUE(physics.SphereCast({x, 0, -5}, 0.25f, {0, 0, 1}, 10.f, hit)) << step;
        // The cast starts 5 away; taking off the walker's radius of 0.5 and the cast's 0.25 leaves
        // 4.25.
        EXPECT_NEAR(hit.distance, 4.25f, 0.02f);
    }
    walker->GetGameObject().SetLayer(4);
    // The walker is now on layer 4, so a mask for layer 0 must miss it and one for layer 4 must
    // hit, with no step in between.
    EXPECT_FALSE(physics.Raycast({12, 5, 0}, {0, -1, 0}, 10.f, hit, 1 << 0));
    ASSERT_TRUE(physics.Raycast({12, 5, 0}, {0, -1, 0}, 10.f, hit, 1 << 4)) << "before any step";
    EXPECT_EQ(hit.collider, walker);
}

TEST(OverlapSphere, CapsuleAndCenterOffsets) {
    PhysicsScene scene;
    GameObject* object = scene.world.CreateObject("pole");
    object->GetTransform().SetPosition({0, 0, 0});
    auto* capsule = object->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4.f);
    // The height of 4 includes the round caps, so around a centre at y = 2 the capsule runs from 0
    // to 4. The centres of its caps are at 0.5 and 3.5.
    capsule->SetCenter({0, 2, 0});
    PhysicsWorld& physics = scene.physics;
    EXPECT_EQ(Overlapping(physics, {0, 3.9f, 0}, 0.05f), Names{"pole"});
    EXPECT_EQ(Overlapping(physics, {0, -0.1f, 0}, 0.05f), Names{});
    EXPECT_EQ(Overlapping(physics, {0.54f, 2, 0}, 0.05f), Names{"pole"});
    // From the upper cap's centre at 3.5 this point is 0.4 away both across and up, or 0.57 in
    // all, beyond the 0.55 of both radii. A flat-ended cylinder would contain it.
    EXPECT_EQ(Overlapping(physics, {0.4f, 3.9f, 0}, 0.05f), Names{}) << "outside the rounded cap";
}

TEST(SphereCast, HitsTheNearestOfTwoObstacles) {
    PhysicsScene scene;
    // The far one first, so that registration order cannot be what decides.
    BoxCollider* farBox = scene.Box("far", {10, 0, 0}, {1, 1, 1});
    BoxCollider* nearBox = scene.Box("near", {5, 0, 0}, {1, 1, 1});
    farBox->GetGameObject().SetLayer(3);
    PhysicsWorld& physics = scene.physics;
    RaycastHit hit;
    ASSERT_TRUE(physics.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20.f, hit));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_NEAR(hit.distance, 4.f, 0.02f);  // the box's face at 4.5, less the radius
    EXPECT_NEAR(hit.point.x, 4.5f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);

    // The mask leaves out the near box, so the cast goes on to the far face at 9.5, less the
    // radius of 0.5.
    ASSERT_TRUE(physics.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20.f, hit, 1 << 3));
    EXPECT_EQ(hit.collider, farBox);
    EXPECT_NEAR(hit.distance, 9.f, 0.02f);

    // Contact comes at 4, so a cast of 3.9 ends just before it.
    EXPECT_FALSE(physics.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 3.9f, hit)) << "too short";
    EXPECT_FALSE(physics.SphereCast({0, 0, 0}, 0.5f, {-1, 0, 0}, 20.f, hit)) << "behind";
    EXPECT_FALSE(physics.SphereCast({0, 2, 0}, 0.5f, {1, 0, 0}, 20.f, hit)) << "passes above";
    // Starting inside the near box, the cast passes through it.
    ASSERT_TRUE(physics.SphereCast({5, 0, 0}, 0.2f, {1, 0, 0}, 20.f, hit));
    EXPECT_EQ(hit.collider, farBox);

    // The disabled box no longer blocks the cast, and no step is needed for that.
    nearBox->SetEnabled(false);
    ASSERT_TRUE(physics.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20.f, hit));
    EXPECT_EQ(hit.collider, farBox);
}

TEST(SphereCast, SameHitsOnceAStillFieldHasSettledAndAfterItChanges) {
    // A field of still boxes is walked differently once it has gone unchanged for a while; the
    // casts must find the same colliders at the same distances throughout.
    PhysicsScene scene;
    // The fixed seed gives the same field and the same casts on each run, so a failure can be
    // repeated.
    Random random(7);
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 200; ++i)
        boxes.push_back(
            scene.Box("box" + std::to_string(i), {random.Range(-40.f, 40.f), 0.f, random.Range(-40.f, 40.f)},
                      {random.Range(0.5f, 3.f), random.Range(0.5f, 3.f), random.Range(0.5f, 3.f)}));
    // A wall across the field, wider than the settled field's cells are, and long casts that
    // reach across many of them.
    scene.Box("wall", {0.f, 0.f, 5.f}, {70.f, 2.f, 0.5f});
    struct Cast {
        glm::vec3 origin, direction;
    };
    // Directions turn through the full circle with a slight slope. They are not quite of unit
    // length: a slope of 0.2 gives about 1.02. That does not disturb the test, which compares runs
    // of the same casts with each other.
    std::vector<Cast> casts;
    for (int i = 0; i < 300; ++i) {
        const float angle = random.Range(0.f, 6.2832f);
        casts.push_back({{random.Range(-45.f, 45.f), random.Range(-0.5f, 1.f), random.Range(-45.f, 45.f)},
                         {std::cos(angle), random.Range(-0.2f, 0.2f), std::sin(angle)}});
    }
    // Runs three queries for each cast: a short sweep of a wide sphere, a ray, and a long sweep of
    // a narrow one, 900 results in all. A miss is recorded as a null collider at distance 0, so
    // that two lists can be compared entry by entry.
    const auto hits = [&] {
        std::vector<std::pair<const Collider*, float>> found;
        for (const Cast& cast : casts) {
            RaycastHit hit;
            if (scene.physics.SphereCast(cast.origin, 0.4f, cast.direction, 6.f, hit))
                found.emplace_back(hit.collider, hit.distance);
            else
                found.emplace_back(nullptr, 0.f);
            if (scene.physics.Raycast(cast.origin, cast.direction, 12.f, hit))
                found.emplace_back(hit.collider, hit.distance);
            else
                found.emplace_back(nullptr, 0.f);
            if (scene.physics.SphereCast(cast.origin, 0.2f, cast.direction, 80.f, hit))
                found.emplace_back(hit.collider, hit.distance);
            else
                found.emplace_back(nullptr, 0.f);
        }
        return found;
    };
    scene.Step();
    const auto fresh = hits();
    // Guards against an empty comparison: if nearly every query missed, equal lists would prove
    // nothing.
    EXPECT_GT(std::count_if(fresh.begin(), fresh.end(), [](const auto& hit) { return hit.first; }), 100);
    // These steps change nothing in the scene; they only give the field time to count as settled.
    scene.Step(60);
    // Distances are compared for exact equality, so both ways of walking the field must come to
    // the same number, not merely a close one.
    EXPECT_EQ(hits(), fresh);

    // A box moved out of the field is found where it now stands, settled or not.
    boxes[0]->GetTransform().SetPosition({100.f, 0.f, 0.f});
    scene.Step();
    RaycastHit hit;
    // x = 100 is well outside the field, whose boxes have their centres within 40 of the middle,
    // so nothing else can be hit here.
    ASSERT_TRUE(scene.physics.SphereCast({90.f, 0.f, 0.f}, 0.4f, {1.f, 0.f, 0.f}, 20.f, hit));
    EXPECT_EQ(hit.collider, boxes[0]);
    // A new baseline is needed, since the moved box no longer stops the casts it used to stop. It
    // is taken right after the change and compared again once the field has had time to settle.
    const auto moved = hits();
    scene.Step(60);
    EXPECT_EQ(hits(), moved);
}

TEST(SphereCast, TriggersOnlyWhenAsked) {
    PhysicsScene scene;
    BoxCollider* zone = scene.Box("zone", {3, 0, 0}, {1, 1, 1});
    zone->SetIsTrigger(true);
    BoxCollider* wall = scene.Box("wall", {6, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    // With the trigger argument left at its default, the cast goes through the zone at 3 and stops
    // at the wall at 6.
    ASSERT_TRUE(scene.physics.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20.f, hit));
    EXPECT_EQ(hit.collider, wall);
    ASSERT_TRUE(
        scene.physics.SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20.f, hit, PhysicsWorld::AllLayers, true));
    EXPECT_EQ(hit.collider, zone);
}

TEST(Raycast, NearestHitAlongTheRay) {
    PhysicsScene scene;
    scene.Box("far", {0, 0, 10}, {2, 2, 2});
    SphereCollider* ball = scene.Sphere("ball", {0, 0, 5}, 1.f);
    RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100.f, hit));
    EXPECT_EQ(hit.collider, ball);
    // The ball's centre is 5 away and its radius is 1.
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    // A ray that starts inside a collider does not hit it. The far box's front face is at z = 9,
    // again 4 away from the start at z = 5, so the name has to tell the two hits apart.
    ASSERT_TRUE(scene.physics.Raycast({0, 0, 5}, {0, 0, 1}, 100.f, hit)) << "from inside the ball";
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "far");
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);
    EXPECT_FALSE(scene.physics.Raycast({0, 3, 0}, {0, 0, 1}, 100.f, hit));
}

TEST(PhysicsWorld, CollidersWithoutOneLogOnceAndStayInert) {
    // Must exist before the components are added, so that their errors are caught.
    LogCapture capture;
    // A plain World, not a PhysicsScene, because the point is that no PhysicsWorld has been added.
    World world;
    GameObject* object = world.CreateObject("lonely");
    object->AddComponent<BoxCollider>();
    world.CreateObject("lonely2")->AddComponent<SphereCollider>();
    auto* character = world.CreateObject("walker")->AddComponent<CharacterController>();
    EXPECT_EQ(character->Move({1, 0, 0}), CollisionFlags::None);
    // A second refused move must not log again, or the count below would be 3.
    character->Move({1, 0, 0});
    world.RunFrame(test::kStep);
    // One line for the colliders, one for the mover.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    EXPECT_FALSE(character->IsRegistered());
}

TEST(Physics, HugeAndNonFiniteValuesNeverReachTheTrees) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    PhysicsScene scene;
    LogCapture log;
    // A box whose size times its scale overflows a float, and one pushed past the coordinate limit.
    BoxCollider* vast = scene.Box("Vast", {0, 0, 0}, glm::vec3(3e38f));
    // 3e38 is close to the largest float, so multiplied by 1e6 it becomes infinite.
    vast->GetTransform().SetLocalScale(glm::vec3(1e6f));
    BoxCollider* far = scene.Box("Far", {0, 0, 0}, glm::vec3(1.f));
    GameObject* carrier = scene.world.CreateObject("Carrier");
    carrier->GetTransform().SetLocalScale(glm::vec3(1e6f));
    far->GetTransform().SetParent(&carrier->GetTransform(), false);
    // The carrier's scale multiplies this offset: 1e6 times 1e6 is 1e12, finite but far beyond a
    // million units.
    far->GetTransform().SetLocalPosition(glm::vec3(1e6f));
    CharacterController* hunter = scene.Character("Hunter", {5, 0, 0});
    scene.Step(2);
    for (const char* name : {"\"Vast\"", "\"Far\""})
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string(name) +
                                                        ": collider placed out of bounds (non-finite "
                                                        "or beyond a million units); clamped"));
    // Both colliders are still out of bounds in these steps, but each has already been reported.
    scene.Step(2);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // once per collider
    Collider* found[4] = {};
    // Clamped colliders stay in the world and can still be found; at least one must cover the
    // origin.
    EXPECT_GE(scene.physics.OverlapSphere({0, 0, 0}, 1.f, found, 4), 1);

    // Covers NaN, infinity, and a value that is finite but whose square overflows a float.
    for (const glm::vec3& bad : {glm::vec3(nan, 0, 0), glm::vec3(0, inf, 0), glm::vec3(3e38f, 0, 0)}) {
        EXPECT_EQ(scene.physics.OverlapSphere(bad, 1.f, found, 4), 0);
        RaycastHit hit;
        // Here the bad vector is the direction; in the casts that follow it is the starting point.
        EXPECT_FALSE(scene.physics.SphereCast({0, 50, 0}, 0.5f, bad, 100.f, hit));
        EXPECT_FALSE(scene.physics.SphereCast(bad, 0.5f, {0, -1, 0}, 100.f, hit));
        EXPECT_FALSE(scene.physics.Raycast(bad, {0, -1, 0}, 100.f, hit));
        EXPECT_FALSE(scene.physics.CapsuleCast(bad, {0, 1, 0}, 0.5f, {1, 0, 0}, 10.f, hit));
        // A refused query answers with a zero push, so a caller that adds the result to a position
        // does not move.
        EXPECT_EQ(scene.physics.ComputePenetration(bad, {0, 1, 0}, 0.5f), glm::vec3(0.f));
        hunter->Move(bad);
        // Exact equality, because a refused move must leave the position untouched; one NaN let
        // through would spoil every later move.
        EXPECT_EQ(hunter->GetTransform().Position(), glm::vec3(5, 0, 0));
    }
    // The radius is checked as well as the centre: neither NaN nor infinity may match, although an
    // infinite sphere would seem to cover everything.
    EXPECT_EQ(scene.physics.OverlapSphere({0, 0, 0}, nan, found, 4), 0);
    EXPECT_EQ(scene.physics.OverlapSphere({0, 0, 0}, inf, found, 4), 0);
    // A last step shows that the world still runs after all the refused input.
    scene.Step();
}

}  // namespace
}  // namespace engine
