/*
 * Drives CharacterController::Move over ground, walls, corners, ledges, drops and triggers, and
 * checks the feet position, grounded state, collision flags and velocity that result. All but the
 * drop test start from GroundScene, whose constructor has already landed the character. The tests
 * call Move directly and read the result at once, except the velocity test, which runs physics
 * steps and lets a component do the moving. Expected distances rest on a capsule radius of 0.5 and
 * on the skin width, the small gap the capsule keeps from a surface.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine {
namespace {

using test::PhysicsScene;

constexpr float kSkin = 0.08f;  // the default skin width

/// Flat ground whose top is at y = 0, and a character standing on it at the origin.
struct GroundScene : PhysicsScene {
    // The ground box is 1 high and centred at -0.5, which puts its top at 0. The hero starts half
    // a unit up, and the move down by 1 is cut short by the ground, so a test begins with the
    // character grounded.
    GroundScene() {
        Box("ground", {0, -0.5f, 0}, {200, 1, 200});
        hero = Character("hero", {0, 0.5f, 0});
        hero->Move({0, -1, 0});
    }
    glm::vec3 Feet() const { return hero->GetTransform().Position(); }
    // Drops the flags that each Move returns; a test that needs them runs its own loop.
    void Walk(const glm::vec3& step, int moves) {
        for (int i = 0; i < moves; ++i)
            hero->Move(step);
    }
    CharacterController* hero;
};

TEST(CharacterController, LandsAndStaysGrounded) {
    GroundScene scene;
    EXPECT_TRUE(scene.hero->IsGrounded());
    EXPECT_NEAR(scene.Feet().y, kSkin, 0.01f) << "the skin width stays between capsule and ground";
    // A move of zero length still probes for ground and reports it.
    EXPECT_EQ(scene.hero->Move({0, 0, 0}), CollisionFlags::Below);
    // The steps have no downward part, yet the character must stay grounded. Thirty of them add up
    // to 3 in x and 1.5 in z.
    scene.Walk({0.1f, 0, 0.05f}, 30);
    EXPECT_TRUE(scene.hero->IsGrounded());
    EXPECT_NEAR(scene.Feet().x, 3.f, 1e-3f);
    EXPECT_NEAR(scene.Feet().z, 1.5f, 1e-3f);
    EXPECT_NEAR(scene.Feet().y, kSkin, 0.01f);
}

TEST(CharacterController, SlidesAlongAWall) {
    GroundScene scene;
    scene.Box("wall", {3, 1, 0}, {1, 4, 100});  // its face at x = 2.5
    // Flags are gathered over the whole walk, because the moves made before the wall is reached do
    // not touch it.
    CollisionFlags seen = CollisionFlags::None;
    for (int i = 0; i < 50; ++i)
        seen |= scene.hero->Move({0.2f, 0, 0.2f});
    EXPECT_TRUE(HasFlags(seen, CollisionFlags::Sides));
    const glm::vec3 feet = scene.Feet();
    // The centre stops one radius short of the face, at 2 or less, and by no more than the skin
    // width and a small tolerance. Along z nothing is in the way, so 50 moves of 0.2 should come
    // to nearly 10.
    EXPECT_LE(feet.x, 2.5f - 0.5f);
    EXPECT_GE(feet.x, 2.5f - 0.5f - kSkin - 0.01f);
    EXPECT_GT(feet.z, 9.5f) << "the move along the wall keeps its part parallel to the wall";
    EXPECT_TRUE(scene.hero->IsGrounded());
}

TEST(CharacterController, StopsInACorner) {
    GroundScene scene;
    scene.Box("east", {3, 1, 0}, {1, 4, 100});   // face at x = 2.5
    scene.Box("north", {0, 1, 3}, {100, 4, 1});  // face at z = 2.5
    scene.Walk({0.2f, 0, 0.15f}, 60);
    const glm::vec3 corner = scene.Feet();
    EXPECT_LE(corner.x, 2.f);
    EXPECT_LE(corner.z, 2.f);
    EXPECT_GE(corner.x, 2.f - kSkin - 0.01f);
    EXPECT_GE(corner.z, 2.f - kSkin - 0.01f);
    // Pushes on in the same direction after the character has come to rest, to show that it
    // neither jitters nor creeps along either wall.
    scene.Walk({0.2f, 0, 0.15f}, 10);
    EXPECT_LT(glm::length(scene.Feet() - corner), 1e-3f) << "pressing into the corner goes nowhere";
    EXPECT_NEAR(glm::length(scene.hero->Velocity()), 0.f, 0.05f);
}

TEST(CharacterController, NeverTunnelsThroughAThinWall) {
    struct Case {
        float step;  // units per move
        int moves;
    };
    // Game speed (15 units/s at 50 steps/s) and the largest displacement one move takes.
    for (const Case& c : {Case{0.3f, 40}, Case{1.f, 20}}) {
        // The fence is 0.1 thick and a single move is up to 1 unit long, so checking only where a
        // move ends could miss it; the whole path must be swept.
        GroundScene scene;
        scene.Box("fence", {2, 1, 0}, {0.1f, 4, 100});  // face at x = 1.95
        scene.Walk({c.step, 0, 0.02f}, c.moves);
        EXPECT_LE(scene.Feet().x, 1.95f - 0.5f) << c.step;
        // Presses into the fence and the ground at once while sliding back along z.
        scene.Walk({c.step, -0.05f, -c.step}, c.moves);
        EXPECT_LE(scene.Feet().x, 1.95f - 0.5f) << c.step;
    }
}

TEST(CharacterController, ClimbsLedgesUpToTheStepOffset) {
    struct Case {
        float ledge;
        bool climbs;
    };
    // Brackets the step offset: 0.25 must be climbed and 0.45 must not.
    for (const Case& c : {Case{0.1f, true}, Case{0.25f, true}, Case{0.45f, false}}) {
        GroundScene scene;
        scene.Box("ledge", {4, c.ledge / 2, 0}, {2, c.ledge, 10});  // from x = 3 to 5
        // 35 moves of 0.1 bring the feet to 3.5, past the ledge's edge at 3. A ledge too high to
        // climb acts as a wall and holds the centre at 3 - 0.5 = 2.5.
        scene.Walk({0.1f, -0.01f, 0}, 35);
        if (c.climbs) {
            EXPECT_GT(scene.Feet().x, 3.4f) << c.ledge;
            EXPECT_NEAR(scene.Feet().y, c.ledge + kSkin, 0.02f) << c.ledge;
            EXPECT_TRUE(scene.hero->IsGrounded()) << c.ledge;
        } else {
            EXPECT_LE(scene.Feet().x, 2.5f) << c.ledge;
            EXPECT_NEAR(scene.Feet().y, kSkin, 0.02f) << c.ledge;
        }
    }
}

TEST(CharacterController, FollowsSmallDropsAndFallsOffHighOnes) {
    struct Case {
        float drop;
        bool staysGrounded;
    };
    // A drop of 0.2 must be followed without losing the ground, while 1.5 must leave the character
    // in the air.
    for (const Case& c : {Case{0.2f, true}, Case{1.5f, false}}) {
        PhysicsScene scene;
        scene.Box("platform", {-5, -0.5f, 0}, {10, 1, 10});        // top at 0, ends at x = 0
        scene.Box("floor", {10, -c.drop - 0.5f, 0}, {20, 1, 10});  // top at -drop
        CharacterController* hero = scene.Character("hero", {-2, 0.2f, 0});
        hero->Move({0, -1, 0});
        ASSERT_TRUE(hero->IsGrounded());
        for (int i = 0; i < 30; ++i)
            hero->Move({0.1f, 0, 0});  // to x = 1, past the edge
        EXPECT_EQ(hero->IsGrounded(), c.staysGrounded) << c.drop;
        // Gravity is the caller's: fall until grounded again.
        float fall = 0.f;
        // Does not run for the small drop, where the hero is still grounded. The fall per move
        // grows by 0.01, so the sum after n moves is 0.005 * n * (n + 1); 17 moves give 1.53,
        // enough for the high drop and far below the limit of 200.
        for (int i = 0; i < 200 && !hero->IsGrounded(); ++i) {
            fall += 0.5f * 0.02f;
            hero->Move({0, -fall, 0});
        }
        EXPECT_TRUE(hero->IsGrounded());
        EXPECT_NEAR(hero->GetTransform().Position().y, -c.drop + kSkin, 0.02f) << c.drop;
    }
}

TEST(CharacterController, IsPushedOutOfASolidThatAppearsAroundIt) {
    GroundScene scene;
    scene.Box("crate", {0.8f, 1, 0}, {1, 2, 1});  // face at x = 0.3, overlapping the capsule
    // A move of zero length is enough to resolve the overlap. The capsule reaches x = 0.5 and the
    // crate starts at 0.3, so the centre must go back to about -0.2; the last check bounds how far
    // it may be thrown.
    scene.hero->Move({0, 0, 0});
    EXPECT_LE(scene.Feet().x, 0.3f - 0.5f + 1e-3f);
    EXPECT_GT(scene.Feet().x, -0.5f);
}

TEST(CharacterController, PassesThroughTriggers) {
    GroundScene scene;
    scene.Box("zone", {2, 1, 0}, {1, 2, 4})->SetIsTrigger(true);
    // 20 moves of 0.2 cover the full 4 units, straight through the zone between 1.5 and 2.5.
    scene.Walk({0.2f, 0, 0}, 20);
    EXPECT_NEAR(scene.Feet().x, 4.f, 1e-3f);
}

/// Moves its character by a fixed displacement at each physics step.
class Walker : public Component {
public:
    // Must be set before the first physics step, since FixedUpdate uses it unchecked.
    CharacterController* character = nullptr;
    glm::vec3 step{0.f};
    void FixedUpdate() override { character->Move(step); }
};

TEST(CharacterController, VelocityIsTheLastMoveOverTheStepTime) {
    GroundScene scene;
    scene.Box("wall", {3, 1, 0}, {1, 4, 100});  // face at x = 2.5
    auto* walker = scene.hero->GetGameObject().AddComponent<Walker>();
    walker->character = scene.hero;
    walker->step = {0.1f, 0, 0};
    scene.Step(3);
    // 0.1 units in a step of 0.02 s make 5 units per second.
    EXPECT_NEAR(scene.hero->Velocity().x, 5.f, 1e-3f);
    EXPECT_NEAR(scene.hero->Velocity().y, 0.f, 1e-3f);
    scene.Step(40);  // against the wall now
    // Velocity comes from the distance covered, not the one asked for: the walker still requests
    // 0.1 each step, but the wall lets none of it through.
    EXPECT_NEAR(glm::length(scene.hero->Velocity()), 0.f, 1e-3f);
    EXPECT_TRUE(HasFlags(scene.hero->Flags(), CollisionFlags::Sides));
}

}  // namespace
}  // namespace engine
