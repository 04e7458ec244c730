/*
 * Drives the hunter with a held joystick and checks the animation flags, the speed ramp, the
 * distance and direction walked, the freeze while the shop is open, and the fall when there is no
 * ground. StartHunter gives a fresh world, Hold or Release sets the input, and the tests then
 * advance frames and read MovementController, the Animator and the transform. The input persists
 * between frames, so a test that never releases the stick keeps the hunter walking.
 */
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/hunting/MovementController.h"
#include "game/hunting/RifleShop.h"
#include "tests/game/hunting/HuntingFixture.h"

namespace game::test {
namespace {

class MovementTest : public HuntingFixture {
protected:
    // The extra text is appended to the scene's object list and must begin with a comma. Each call
    // boots again, so a reference from an earlier call must not be used afterwards.
    MovementController& StartHunter(const std::string& extra = "") {
        Boot();
        Load(HunterScene() + extra);
        Frames(2);
        return Get<MovementController>("Hunter");
    }
    void Hold(glm::vec2 axes) { world->GetInput().HoldJoystick(axes); }
    // No value means the stick is not touched. That differs from Hold with zero axes, which is a
    // press without deflection and still counts as running.
    void Release() { world->GetInput().HoldJoystick(std::nullopt); }
    engine::Animator& Animator() { return Get<engine::Animator>("Hunter"); }
    glm::vec3 HunterPosition() { return Named("Hunter").GetTransform().Position(); }
};

TEST_F(MovementTest, DeadBandAndRunAnimationFollowTheAxesAsGiven) {
    struct Case {
        const char* name;
        glm::vec2 axes;
        bool running;
        // Compared within 0.02 of the blended value, since the Animator parameter approaches its
        // target over time.
        float movementAfterTwoSeconds;
    };
    // The choice between walking and running looks at the axes separately, not at their combined
    // length: 0.75 on both has a length of about 1.06 and still walks. The second row sits just
    // inside the band, at about 0.099999.
    const Case cases[] = {
        {"pressed, not deflected", {0.f, 0.f}, false, 0.f},
        {"within the dead band", {0.1f - 1e-6f, -0.05f}, false, 0.f},
        // The single-precision 0.1 lies above the double 0.1: it counts as moving.
        {"exactly the float 0.1", {0.1f, 0.f}, true, 0.5f},
        {"0.75 on both axes walks", {0.75f, 0.75f}, true, 0.5f},
        {"full up runs", {0.f, 1.f}, true, 1.f},
        {"full left runs", {-1.f, 0.f}, true, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovementController& movement = StartHunter();
        Hold(c.axes);
        RunFor(2.0);
        // IsRunning is true in all the rows, even with no deflection, because it follows the
        // press. The IsRun animation flag is the one that respects the dead band.
        EXPECT_TRUE(movement.IsRunning());
        EXPECT_EQ(Animator().GetBool("IsRun"), c.running);
        EXPECT_NEAR(Animator().GetFloat("Movement"), c.movementAfterTwoSeconds, 0.02f);
    }
}

TEST_F(MovementTest, SpeedRampsFromOneFifthAndDropsAtOnceOnRelease) {
    MovementController& movement = StartHunter();
    EXPECT_FALSE(movement.IsRunning());
    Hold({0.f, 1.f});
    Frames(1);
    EXPECT_FLOAT_EQ(movement.CurrentMoveSpeed(), 1.f) << "starts at 20 % of the top speed";
    Frames(5);
    // The ramp adds 5 units per second each second, so five frames of 1/60 s add about 0.417 and
    // the speed reaches about 1.417.
    EXPECT_NEAR(movement.CurrentMoveSpeed(), 1.f + 5.f * 5.f / 60.f, 1e-4f);
    // Going from 1 to 5 takes 0.8 s at that rate, so another second is sure to reach the top
    // speed.
    RunFor(1.0);
    EXPECT_FLOAT_EQ(movement.CurrentMoveSpeed(), 5.f);
    Release();
    Frames(1);
    EXPECT_FALSE(movement.IsRunning());
    EXPECT_FLOAT_EQ(movement.CurrentMoveSpeed(), 1.f) << "capped at 20 % on stopping";
    // After the drop to 1, the rest fades out within this half second.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(movement.CurrentMoveSpeed(), 0.f);
}

TEST_F(MovementTest, DeflectionScalesTheSpeedAndUpWalksTowardPlusZ) {
    // Half a deflection covers half the ground of a full one: the axes are not normalised.
    float distance[2];
    const float deflections[2] = {0.5f, 1.f};
    for (int i = 0; i < 2; ++i) {
        StartHunter();
        Hold({0.f, deflections[i]});
        RunFor(2.0);
        const glm::vec3 p = HunterPosition();
        EXPECT_NEAR(p.x, 0.f, 1e-3f);
        EXPECT_GT(p.z, 1.f);
        distance[i] = p.z;
    }
    // Both runs go through the same ramp, so it cancels in the ratio and only the deflection is
    // left, 0.5 against 1.
    EXPECT_NEAR(distance[0] / distance[1], 0.5f, 0.01f);

    // A new hunter is needed here, since the previous one has already walked up and would not
    // start from the origin.
    StartHunter();
    Hold({1.f, 0.f});
    RunFor(1.0);
    EXPECT_GT(HunterPosition().x, 1.f);
    const glm::vec3 forward = Named("Hunter").GetTransform().Forward();
    // A forward x above 0.95 means facing within about 18 degrees of the walking direction.
    EXPECT_GT(forward.x, 0.95f) << "the hunter turns to face where it walks";
}

TEST_F(MovementTest, AnOpenShopFreezesTheHunterAndTheSpeedResumesAfterIt) {
    MovementController& movement = StartHunter(R"(,
  {"name": "ShopCanvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "blocker", "name": "Blocker", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}]},
    {"id": "panel", "name": "ShopPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
      {"id": "page", "name": "Page", "components": [{"type": "RifleUiProps", "_properties": "DefaultRifle"}]},
      {"id": "buy", "name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"id": "label", "name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
      {"id": "left", "name": "Left", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
      {"id": "right", "name": "Right", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]},
  {"name": "RifleShop", "components": [{"type": "RifleShop", "_shopPanel": "@panel", "_duration": 0.2, "_raycastTarget": "@blocker",
    "_default": "DefaultRifle", "_current": "@page", "_btn": "@buy", "_text": "@label", "_left": "@left",
    "_right": "@right"}]})");
    Hold({0.f, 1.f});
    // After 0.3 s the speed is about 2.5, still well below the top speed of 5. A speed that kept
    // growing during the freeze would therefore show.
    RunFor(0.3);
    const float speed = movement.CurrentMoveSpeed();
    RifleShop::Instance()->OpenShop();
    // The checks at 0.1 s and 0.2 s lie on either side of the moment the shop takes hold.
    RunFor(0.1);
    EXPECT_FALSE(RifleShop::Instance()->IsInShop()) << "the hunter still moves for 0.15 s";
    RunFor(0.1);
    ASSERT_TRUE(RifleShop::Instance()->IsInShop());
    EXPECT_FALSE(Animator().GetBool("IsRun"));
    const float frozenSpeed = movement.CurrentMoveSpeed();
    const glm::vec3 frozenAt = HunterPosition();
    RunFor(0.5);
    // Exact equality is intended: a frozen hunter is not moved at all, so there is no rounding to
    // allow for.
    EXPECT_EQ(HunterPosition(), frozenAt);
    EXPECT_EQ(movement.CurrentMoveSpeed(), frozenSpeed);
    EXPECT_GT(frozenSpeed, speed);
    RifleShop::Instance()->CloseShop();
    // Stops as soon as the shop reports closed, while the speed is still the frozen one. The stick
    // has been held throughout, so the next frame adds one ramp step, about 0.083.
    RunUntil([] { return !RifleShop::Instance()->IsInShop(); }, 1.0);
    ASSERT_FALSE(RifleShop::Instance()->IsInShop());
    EXPECT_EQ(movement.CurrentMoveSpeed(), frozenSpeed);
    Frames(1);
    EXPECT_NEAR(movement.CurrentMoveSpeed(), frozenSpeed + 5.f * static_cast<float>(kFrame), 1e-4f)
        << "the speed resumes from the value it had";
    RunFor(0.2);
    EXPECT_GT(HunterPosition().z, frozenAt.z);
}

TEST_F(MovementTest, OffALedgeTheFallGrowsByGravityEachStep) {
    Boot();
    // No ground: the hunter is never grounded.
    Load(R"({"name": "InputCanvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "joystick", "name": "Joystick", "components": [{"type": "RectTransform"}, {"type": "FloatingJoystick", "_background": "@joystick"}]}]},
  {"prefab": "Hunter", "position": [0, 50, 0], "overrides": {"MovementController": {"_joystickManager": "@joystick"}}})");
    // Frames of 0.02 s match the physics step. Two of them get the fall under way before it is
    // measured.
    Frames(2, 0.02);
    const MovementController& movement = Get<MovementController>("Hunter");
    ASSERT_LT(movement.FallVelocity().y, 0.f);
    // One physics step per frame: the fall vector grows by gravity × step time each step, and
    // the hunter drops by the whole vector each step.
    for (int step = 0; step < 10; ++step) {
        const float before = movement.FallVelocity().y;
        const float height = HunterPosition().y;
        world->RunFrame(0.02);
        // Each step adds 0.5 × 0.02 = 0.01 downward. The vector is a distance per step, not per
        // second: if it goes from -0.02 to -0.03, the hunter drops 0.03 in that step.
        EXPECT_NEAR(movement.FallVelocity().y - before, -0.5f * 0.02f, 1e-6f);
        EXPECT_NEAR(HunterPosition().y - height, movement.FallVelocity().y, 1e-4f);
    }
}

}  // namespace
}  // namespace game::test
