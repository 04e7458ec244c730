/*
 * Runs a hunter scene frame by frame and checks which rifle is equipped, how a target is picked
 * and lost, on which frame a shot falls, and what the rifle, countdown, range circle and camera
 * shake do meanwhile. Most tests boot with a stored rifle number, load the scene and let it run
 * two frames, then place animals at offsets from the hunter. After that, time moves only through
 * the frame calls, so the results can be tied to exact frame counts. The controller is reached
 * through its static instance, which belongs to the loaded scene and must be fetched anew after
 * another load.
 */
#include <algorithm>

#include <glm/common.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundProjector.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hunting/AimTimer.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/Animal.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleProperties.h"
#include "game/hunting/WanderAI.h"
#include "tests/game/hunting/HuntingFixture.h"

namespace game::test {
namespace {

using engine::LogLevel;

// A frame length that sums exactly in single precision, so that shot frames are exact.
constexpr double kExactFrame = 1.0 / 16.0;

class AimingTest : public HuntingFixture {
protected:
    AimingController& StartHunter(int rifle = 0, const std::string& extra = "",
                                  const std::string& hunter = "") {
        // The rifle number goes in with Boot, before the scene loads, because the controller makes
        // its choice from the stored value while loading. `extra` is pasted straight behind the
        // hunter's JSON, so it has to begin with a comma.
        Boot(rifle);
        Load(Hud() + "," + MainCamera() + "," + HunterScene(hunter) + extra);
        // Two frames pass here, so frame counts in the tests start from a scene that is already
        // running.
        Frames(2, kExactFrame);
        return *AimingController::Instance();
    }
    /// An animal standing still (not activated, so it does not wander) with full health.
    Animal& Target(const std::string& prefab, const glm::vec3& offset) {
        engine::GameObject& object = Spawn(prefab, Named("Hunter").GetTransform().Position() + offset);
        object.SetActive(true);
        Animal& animal = *object.GetComponent<Animal>();
        animal.Activate();
        // Activate sets the animal wandering. Disabling the AI and stopping its routines right
        // after keeps it in place, which the distance and frame checks need.
        animal.AI()->SetEnabled(false);
        animal.AI()->StopAllRoutines();
        // The place is set a second time after activation, so the final distance to the hunter is
        // the offset, whatever the steps in between did to the position.
        animal.GetTransform().SetPosition(Named("Hunter").GetTransform().Position() + offset);
        return animal;
    }
    std::vector<std::string> ActiveRifles() {
        std::vector<std::string> names;
        // Hidden rifles have to be among those visited for the ActiveSelf filter to mean anything.
        // Comparing the result with a one-name list then fails both when the right rifle is hidden
        // and when a second one is showing.
        for (Rifle* rifle : Named("Hunter").GetComponentsInChildren<Rifle>(true))
            if (rifle->GetGameObject().ActiveSelf()) names.push_back(rifle->GetGameObject().Name());
        return names;
    }
    AimTimer& Timer() { return Get<AimTimer>("AimCanvas"); }
};

TEST_F(AimingTest, TheSavedRifleIsEquippedAndAnUnknownOneFallsBackToTheDefault) {
    struct Case {
        int saved;
        const char* equipped;
        bool error;
    };
    // 0 to 3 are the known types. 9 and -1 lie on either side of them, so both directions of an
    // unknown number must end at the default rifle and log the error.
    const Case cases[] = {
        {0, "DefaultRifle", false}, {1, "OpticRifle", false},  {2, "SniperRifle", false},
        {3, "Crossbow", false},     {9, "DefaultRifle", true}, {-1, "DefaultRifle", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Two cases expect the error. Without clearing, the message logged for 9 could still be
        // there for -1 and let that case pass without logging anything itself.
        log.Clear();
        AimingController& aiming = StartHunter(c.saved);
        ASSERT_NE(aiming.CurrentRifle(), nullptr);
        EXPECT_EQ(aiming.CurrentRifle()->GetGameObject().Name(), c.equipped);
        EXPECT_EQ(ActiveRifles(), std::vector<std::string>{c.equipped}) << "every other rifle is hidden";
        EXPECT_EQ(log.Contains(LogLevel::Error, "Rifle type was not found!"), c.error);
        EXPECT_EQ(Data().CurrentRifle(), c.saved) << "the stored value is not rewritten";
    }
}

TEST_F(AimingTest, WithoutADefaultRifleAnUnknownTypeFallsBackToTheFirst) {
    Boot(7);
    // 7 matches neither rifle and no default is listed, so the fallback goes by the order of
    // `_rifles`, where @sniper stands first. No frame is run afterwards: the choice must be
    // complete when Load returns.
    Load(R"({"id": "holder", "name": "Holder", "children": [
        {"id": "sniper", "name": "Sniper", "components": [{"type": "Rifle", "_properties": "SniperRifle"}]},
        {"id": "optic", "name": "Optic", "components": [{"type": "Rifle", "_properties": "OpticRifle"}]}]},
      {"name": "Rig", "components": [{"type": "AimingController", "_rifles": ["@sniper", "@optic"],
        "_riflePosition": "@holder"}]})");
    AimingController& aiming = *AimingController::Instance();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rifle type was not found!"));
    EXPECT_EQ(aiming.CurrentRifle()->GetGameObject().Name(), "Sniper");
    EXPECT_TRUE(Named("Sniper").ActiveSelf());
    EXPECT_FALSE(Named("Optic").ActiveSelf());
}

TEST_F(AimingTest, EquippingShowsOnlyTheChosenRifleAndStoresItsType) {
    AimingController& aiming = StartHunter(0);
    // The shop's two events in their order.
    aiming.SelectWeapon(RifleType::Sniper);
    // 2 is the number that the saved-rifle table pairs with SniperRifle. It is stored by the first
    // event already, before the new rifle is shown.
    EXPECT_EQ(Data().CurrentRifle(), 2);
    EXPECT_TRUE(ActiveRifles().empty())
        << "the old rifle hides at once, the new one shows with the second event";
    aiming.ChangeWeapon();
    EXPECT_EQ(ActiveRifles(), std::vector<std::string>{"SniperRifle"});
    EXPECT_EQ(aiming.CurrentRifle()->Properties()->RifleType(), RifleType::Sniper);
}

TEST_F(AimingTest, TheFirstShotComesOneAimingTimeAfterTheFrameThatFollowsTheLock) {
    AimingController& aiming = StartHunter();
    Animal& goat = Target("Goat", {0.f, 0.f, 4.f});
    const float health = goat.Health();
    // The test needs a goat that outlives the first hit, since a kill would end the aim and leave
    // no second shot to measure.
    ASSERT_GT(health, 2.f);
    Frames(1, kExactFrame);
    ASSERT_TRUE(aiming.IsAiming());
    EXPECT_EQ(aiming.ClosestTarget(), &goat);
    EXPECT_TRUE(Timer().Disabled()) << "the lock frame only raises the rifle";
    const float aimingTime = aiming.CurrentRifle()->Properties()->AimingTime();
    // An aiming time of 1 s would give 1 / 0.0625 = 16 frames. The lock frame does not count and
    // the frame after it starts the timer, so the goat is unhurt after 16 further frames and hit
    // on the 17th.
    const int framesPerShot = static_cast<int>(aimingTime / kExactFrame);
    Frames(framesPerShot, kExactFrame);
    EXPECT_EQ(goat.Health(), health) << "still aiming";
    Frames(1, kExactFrame);
    EXPECT_EQ(goat.Health(), health - aiming.CurrentRifle()->Properties()->DamagePoints());
    EXPECT_TRUE(goat.IsInjured());
    EXPECT_TRUE(aiming.IsAiming()) << "the aim goes on at the same target";
    // The next shot again needs one frame more than the aiming time. With 16 frames per shot, the
    // second hit has landed by the 34th frame after the lock.
    Frames(framesPerShot + 1, kExactFrame);
    EXPECT_EQ(goat.Health(), health - 2.f * aiming.CurrentRifle()->Properties()->DamagePoints());
    // The hunter faces 45° to the left of the target (the shouldered rifle points at it).
    const glm::vec3 forward = Named("Hunter").GetTransform().Forward();
    // The target lies along +z. A unit vector turned 45° from it towards -x is (-0.7071, 0,
    // 0.7071).
    EXPECT_NEAR(forward.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-3f);
}

TEST_F(AimingTest, ATargetExactlyAtTheRangeIsTakenButLostOnTheNextFrame) {
    AimingController& aiming = StartHunter();
    const float range = aiming.CurrentRifle()->Properties()->FireRange();
    Animal& goat = Target("Goat", {0.f, 0.f, range});
    // The goat does not move between the two frames. A distance equal to the range is enough to
    // take a target but not to keep it, so a test that needs a lasting aim has to place its animal
    // strictly inside the range.
    Frames(1, kExactFrame);
    EXPECT_EQ(aiming.ClosestTarget(), &goat);
    Frames(1, kExactFrame);
    EXPECT_FALSE(aiming.IsAiming());
    EXPECT_EQ(aiming.ClosestTarget(), nullptr);
}

TEST_F(AimingTest, ACollidersWithoutAnAnimalIsNoCandidate) {
    // The decoy has a collider on layer 9 but no Animal component, and at 2 units it is nearer
    // than the goat placed later at 5.
    const std::string decoy = R"(,
      {"name": "Decoy", "layer": 9, "position": [0, 0, 2],
       "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 1]}]})";
    AimingController& aiming = StartHunter(0, decoy);
    // The decoy alone starts an aim on one frame, which ends as lost on the next.
    bool everAiming = false;
    // The aim switches on and off from frame to frame, so a single reading could hit either state.
    // Six frames are collected into one flag, while the target must stay null on each of them.
    for (int frame = 0; frame < 6; ++frame) {
        Frames(1, kExactFrame);
        everAiming = everAiming || aiming.IsAiming();
        EXPECT_EQ(aiming.ClosestTarget(), nullptr);
    }
    EXPECT_TRUE(everAiming);
    // If the sixth frame left an aim open, one more frame ends it. The goat is then looked for
    // from a state without an aim.
    Frames(aiming.IsAiming() ? 1 : 0, kExactFrame);
    ASSERT_FALSE(aiming.IsAiming());

    // A real animal behind the decoy is still found: the decoy does not lower the best distance.
    Animal& goat = Target("Goat", {0.f, 0.f, 5.f});
    Frames(1, kExactFrame);
    ASSERT_TRUE(aiming.IsAiming());
    EXPECT_EQ(aiming.ClosestTarget(), &goat);
}

TEST_F(AimingTest, TheNearestOfSeveralAnimalsIsTheTarget) {
    AimingController& aiming = StartHunter();
    // The distances are 5, about 2.24 and 6. The nearest is spawned second, so taking the first or
    // the last candidate would fail.
    Target("Goat", {3.f, 0.f, 4.f});
    Animal& nearest = Target("Goat", {-2.f, 0.f, 1.f});
    Target("Goat", {0.f, 0.f, 6.f});
    Frames(1, kExactFrame);
    EXPECT_EQ(aiming.ClosestTarget(), &nearest);
}

TEST_F(AimingTest, PressingTheJoystickEndsTheAimEvenWithoutDeflection) {
    AimingController& aiming = StartHunter();
    Target("Goat", {0.f, 0.f, 4.f});
    // One frame would only lock the target. Five get past it, so the timer is running and there is
    // something for the joystick to stop.
    Frames(5, kExactFrame);
    ASSERT_TRUE(aiming.IsAiming());
    ASSERT_FALSE(Timer().Disabled());
    // A stick held at (0, 0) still counts as pressed. Letting go is a different state, which
    // HoldJoystick takes as std::nullopt.
    world->GetInput().HoldJoystick(glm::vec2(0.f));
    Frames(1, kExactFrame);
    EXPECT_FALSE(aiming.IsAiming());
    EXPECT_TRUE(Timer().Disabled());
    EXPECT_EQ(aiming.AimTime(), 0.f);
    EXPECT_FALSE(Get<engine::Animator>("Hunter").GetBool("Aiming"));
}

// The kill is the aiming's event; what it sets off is the scene's: here, as in the game's scene,
// the camera rig's shake. A shot that only injures shakes nothing.
TEST_F(AimingTest, AKillIsAnEventTheSceneBindsToTheCameraShake) {
    const std::string rig = R"(, {"id": "rig", "name": "CameraRig", "components": [
        {"type": "Animator", "_controller": "CameraShake"}, {"type": "CameraShake", "CamerShakeAnimator": "@rig"}],
        "children": [{"name": "Shake"}]})";
    // The text starts by closing the JSON object that HunterScene has open, and it leaves the
    // AimingController object unclosed for HunterScene's own brace. Balancing the braces here
    // would break the scene's JSON.
    const std::string onKill = R"(}, "AimingController": {"_onKill": [
        {"target": "@rig", "component": "CameraShake", "method": "ShakeCamera"}])";
    StartHunter(0, rig, onKill);
    engine::Animator& shake = Get<engine::Animator>("CameraRig");
    Animal& goat = Target("Goat", {0.f, 0.f, 3.f});
    ASSERT_GT(goat.Health(), 1.f);
    RunUntil([&] { return goat.Health() < goat.AnimalProperties()->Health(); }, 3.0);
    // Three frames give a wrongly started shake time to reach its state. The same wait follows the
    // kill, so both checks look equally long after the shot.
    Frames(3, kExactFrame);
    EXPECT_FALSE(goat.IsDead());
    EXPECT_FALSE(shake.IsInState("Shake")) << "a hit that does not kill leaves the camera still";
    RunUntil([&] { return goat.IsDead(); }, 10.0);
    ASSERT_TRUE(goat.IsDead());
    Frames(3, kExactFrame);
    EXPECT_TRUE(shake.IsInState("Shake"));
    // The animator sits on the rig but moves its child. An offset from zero shows that the clip
    // really plays, not just that the state was entered.
    EXPECT_NE(Named("Shake").GetTransform().LocalPosition(), glm::vec3(0.f));
}

TEST_F(AimingTest, AKillingShotStopsTheAimLowersTheRifleAndHidesTheCountdown) {
    AimingController& aiming = StartHunter();
    engine::Transform& holder = Named("RifleHolder").GetTransform();
    // The rest pose has to be read before an animal is placed, since the aim moves the holder away
    // from it.
    const glm::vec3 rest = holder.LocalPosition();
    const glm::vec3 aimPose = Named("AimPose").GetTransform().LocalPosition();
    Animal& chicken = Target("Chicken", {1.f, 0.f, 3.f});
    Frames(1, kExactFrame);
    // 0.6 s is long enough for the rifle to arrive at the aim pose, and it must end before the
    // chicken is shot, because the kill lowers the rifle again.
    RunFor(0.6, kExactFrame);
    EXPECT_NEAR(glm::distance(holder.LocalPosition(), aimPose), 0.f, 1e-4f) << "the rifle is raised";
    EXPECT_TRUE(Named("Countdown").ActiveSelf());
    // RunUntil stops on the frame of the kill, so the sound and the muzzle flash are read while
    // they are still going.
    RunUntil([&] { return chicken.IsDead(); }, 2.0);
    ASSERT_TRUE(chicken.IsDead());
    EXPECT_TRUE(Sounding("Shot")) << "the shot sounds";
    EXPECT_TRUE(Named("DefaultRifle")
                    .GetTransform()
                    .Find("MuzzleFlash")
                    ->GetGameObject()
                    .GetComponent<engine::ParticleSystem>()
                    ->IsPlaying())
        << "muzzle flash";
    EXPECT_FALSE(aiming.IsAiming());
    EXPECT_TRUE(Timer().Disabled());
    EXPECT_FALSE(Named("Countdown").ActiveSelf());
    RunFor(0.6, kExactFrame);
    EXPECT_NEAR(glm::distance(holder.LocalPosition(), rest), 0.f, 1e-4f) << "and lowered again";
    // No step of the test collects the loot. The meat has to reach the stored data by itself
    // within the 0.6 s.
    EXPECT_GT(Data().Meat(), 0);
}

TEST_F(AimingTest, TheCountdownCountsToAHundredOverTheTarget) {
    AimingController& aiming = StartHunter();
    Animal& goat = Target("Goat", {0.f, 0.f, 4.f});
    // The first frame locks the target and the second starts the timer, so the half aiming time
    // below is counted from a running countdown.
    Frames(2, kExactFrame);
    ASSERT_FALSE(Timer().Disabled());
    const float aimingTime = aiming.CurrentRifle()->Properties()->AimingTime();
    RunFor(aimingTime * 0.5, kExactFrame);
    const int count = std::stoi(Get<engine::Text>("Count").GetText());
    // The count eases out (default ease); the fill grows evenly.
    EXPECT_GT(count, 50);
    EXPECT_LT(count, 100);
    // This accepts about 0.49 to 0.63: one half, plus 0.0625 for the start frame, with a slack of
    // 0.07 because whole frames do not land exactly on the halfway point.
    EXPECT_NEAR(Get<engine::Image>("Fill").FillAmount(), 0.5f + kExactFrame, 0.07f);
    // The widget's centre sits on the screen point 3 units above the target (window pixels), held
    // wholly on the screen and below the HUD's band (400 canvas units) when that point is near an edge.
    const engine::Camera& camera = Get<engine::Camera>("Main Camera");
    const glm::vec3 screen = camera.WorldToScreenPoint(goat.GetTransform().Position() + glm::vec3(0, 3, 0));
    const engine::RectTransform& widget = Get<engine::RectTransform>("Countdown");
    const glm::vec2 centre = widget.LocalToWindow(widget.Rect().Center());
    const float scale = widget.Layout().canvasScale;
    const glm::vec2 half = widget.Rect().size * 0.5f * scale;
    // With a canvas scale of 0.5 and a half size of 40 pixels, a 720-pixel-wide window allows
    // centres from 40 to 680 in x, and from 40 + 200 = 240 in y. A point outside those limits is
    // moved to the nearest one.
    const glm::vec2 expected = glm::clamp(glm::vec2(screen.x, screen.y), half + glm::vec2(0.f, 400.f * scale),
                                          world->GetScreen().Size() - half);
    EXPECT_NEAR(centre.x, expected.x, 0.5f);
    EXPECT_NEAR(centre.y, expected.y, 0.5f);
    // Drawn at the UI's dp scale: 60 dp across, whatever the window's pixels.
    const glm::vec2 window = world->GetScreen().Size();
    // The shorter side counts as 360 dp. A window 720 pixels wide has 2 pixels per dp, and the
    // widget must then measure 120 pixels.
    const float pixelsPerDp = std::min(window.x, window.y) / 360.f;
    EXPECT_NEAR(widget.Rect().Width() * widget.Layout().canvasScale / pixelsPerDp, 60.f, 0.5f);
}

TEST_F(AimingTest, TheRangeCircleHasTheNegatedRangeAndKeepsStill) {
    AimingController& aiming = StartHunter();
    engine::GroundProjector& ring = Get<engine::GroundProjector>("RangeCircle");
    EXPECT_EQ(ring.OrthographicSize(), -aiming.CurrentRifle()->Properties()->FireRange());
    // Read before the joystick turns the hunter, so it can be compared with the ring's rotation
    // after the turn.
    const glm::quat still = ring.GetTransform().Rotation();
    world->GetInput().HoldJoystick(glm::vec2(1.f, 0.f));
    RunFor(1.0, kExactFrame);
    EXPECT_LT(glm::distance(Named("Hunter").GetTransform().Forward(), glm::vec3(1, 0, 0)), 0.05f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1. The two bounds together keep it between 0.9999 and 1.0001, which allows a
    // turn of about 1.6° at most.
    EXPECT_LT(std::abs(glm::dot(ring.GetTransform().Rotation(), still)) - 1.f, 1e-4f);
    EXPECT_GT(std::abs(glm::dot(ring.GetTransform().Rotation(), still)), 1.f - 1e-4f);
}

TEST_F(AimingTest, TheSingletonIsFoundAgainAfterTheSceneReloads) {
    AimingController& first = StartHunter();
    EXPECT_EQ(AimingController::Instance(), &first);
    Load(HunterScene());
    Frames(1, kExactFrame);
    AimingController* second = AimingController::Instance();
    ASSERT_NE(second, nullptr);
    // The result is compared with the hunter found in the new scene rather than with `first`. That
    // reference belongs to the old scene, and its address could be used again.
    EXPECT_EQ(second, &Get<AimingController>("Hunter"));
}

}  // namespace
}  // namespace game::test
