/*
 * Checks what the player sees around the hunter: a camera that follows him with an offset and
 * field of view chosen by the rifle, a sign that turns with the camera, and scenery that fades
 * while it blocks the view. The follower tests read the camera's position after a few frames and
 * compare it with a target worked out from the hunter and the offset. The fading tests use a
 * camera without a follower, so they move hunter and camera together by hand and then let time
 * pass for the fade.
 */
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/BillBoard.h"
#include "game/hunting/CameraFollower.h"
#include "game/hunting/OcclusionFader.h"
#include "game/hunting/Rifle.h"
#include "tests/game/hunting/HuntingFixture.h"

namespace game::test {
namespace {

class CameraTest : public HuntingFixture {
protected:
    /// The main camera following the hunter with the given aspect list, editor offset (0, 5, 5).
    CameraFollower& StartFollower(const std::string& aspects, int rifle = 0) {
        // `aspects` is a comma-separated list of quoted record names that becomes the follower's
        // array. The scene's own field of view of 40 and offset (0, 5, 5) are what remains when no
        // aspect applies. No frame is run here; the caller chooses the length of the first one.
        Boot(rifle);
        Load(Hud() + "," + HunterScene() + R"(,
          {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -20], "rotation": [50, 0, 0],
           "components": [{"type": "Camera", "_fieldOfView": 40},
                          {"type": "CameraFollower", "_followedObj": "@hunter", "_offset": [0, 5, 5],
                           "_cameraAspects": [)" +
             aspects + "]}]}");
        return Get<CameraFollower>("Main Camera");
    }
    engine::Camera& Camera() { return Get<engine::Camera>("Main Camera"); }
    glm::vec3 CameraPosition() { return Named("Main Camera").GetTransform().Position(); }
};

TEST_F(CameraTest, TheAspectOfTheCurrentRifleSetsOffsetAndFieldOfViewBeforeTheFirstFrame) {
    // The sniper aspect comes first in the list, so a follower that just took the first entry
    // would fail.
    CameraFollower& follower = StartFollower(R"("CameraAspectSniper", "CameraAspectDefault")");
    Frames(1, 0.02);
    EXPECT_EQ(follower.CurrentAspect()->RifleType(), RifleType::Default);
    // The aspect's offset, as far back along its line as the screen needs to frame the range.
    const glm::vec3 aspect = follower.CurrentAspect()->Offset();
    EXPECT_GE(follower.Offset().y, aspect.y);
    // The ratio stays the same because the offset is scaled as a whole. An aspect of (0, 10, 8)
    // stretched by 1.5 becomes (0, 15, 12), and both give 0.8.
    EXPECT_NEAR(follower.Offset().z / follower.Offset().y, aspect.z / aspect.y, 1e-4f);
    EXPECT_EQ(Camera().FieldOfView(), follower.CurrentAspect()->FOV());
    // A frame of 20 ms or more snaps onto the target: the hunter's x and z, the absolute height.
    const glm::vec3 hunter = Named("Hunter").GetTransform().Position();
    // The offset's z is subtracted: a positive value puts the camera behind the hunter on the -z
    // side.
    EXPECT_NEAR(glm::distance(CameraPosition(),
                              glm::vec3(hunter.x, follower.Offset().y, hunter.z - follower.Offset().z)),
                0.f, 1e-4f);
}

TEST_F(CameraTest, TheWholeRangeCircleIsInViewOnEveryScreenShape) {
    const std::pair<int, int> screens[] = {{720, 1280}, {1080, 2340}, {1080, 1920},
                                           {1280, 720}, {2340, 1080}, {1024, 768}};
    std::vector<float> backs;
    for (const auto& [width, height] : screens) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        CameraFollower& follower = StartFollower(R"("CameraAspectDefault")");
        world->GetScreen().Resize(width, height);
        // The window changes only after the scene is loaded, so frames are needed for the follower
        // to work out a new offset. At 20 ms each the camera also snaps into place, leaving no lag
        // to disturb the check.
        Frames(2, 0.02);
        const float range = AimingController::Instance()->CurrentRifle()->Properties()->FireRange();
        const glm::vec3 hunter = Named("Hunter").GetTransform().Position();
        for (int i = 0; i < 16; ++i) {
            // The points lie 22.5° apart. For i = 4 the angle is 90°, which gives the point one
            // range away along +z.
            const float angle = 6.2831853f * static_cast<float>(i) / 16.f;
            const glm::vec3 edge = hunter + glm::vec3(std::cos(angle), 0.f, std::sin(angle)) * range;
            const glm::vec3 seen = Camera().WorldToViewportPoint(edge);
            // A point behind the camera could still project into the 0 to 1 square, so the depth
            // is checked as well.
            EXPECT_GT(seen.z, 0.f);
            EXPECT_TRUE(seen.x >= 0.f && seen.x <= 1.f && seen.y >= 0.f && seen.y <= 1.f)
                << "the circle's point at " << i << "/16 is at " << seen.x << ", " << seen.y;
        }
        // This is the factor by which the aspect's offset was stretched: 1 means unchanged, 1.5
        // half as far again.
        backs.push_back(follower.Offset().y / follower.CurrentAspect()->Offset().y);
    }
    // These two entries are 720x1280 and 1280x720, the same screen turned on its side.
    EXPECT_GT(backs[0], backs[3]) << "a tall screen needs the camera further back than a wide one";
}

TEST_F(CameraTest, AtSixtyFramesASecondTheCameraClosesFiveSixthsOfTheGap) {
    CameraFollower& follower = StartFollower(R"("CameraAspectDefault")");
    Frames(1, 0.02);
    world->GetInput().HoldJoystick(glm::vec2(1.f, 0.f));
    RunFor(0.5);
    world->GetInput().HoldJoystick(std::nullopt);
    // The hunter is put at a fixed place after his walk, so the target does not depend on how far
    // he got. Leaving the stick held would let him move on during the measured frame.
    Named("Hunter").GetTransform().SetPosition({10.f, 0.f, 4.f});
    const glm::vec3 before = CameraPosition();
    const glm::vec3 target{10.f, follower.Offset().y, 4.f - follower.Offset().z};
    Frames(1);
    // The share of the gap closed is 50 times the frame length: 50 / 60, about 0.83, here, and a
    // full 1 at 0.02 s, which is why frames of 20 ms snap. A gap of 6 units shrinks to 1 in this
    // one frame.
    const glm::vec3 expected = before + (target - before) * (50.f / 60.f);
    EXPECT_NEAR(glm::distance(CameraPosition(), expected), 0.f, 1e-3f);
}

TEST_F(CameraTest, WithoutAMatchingAspectTheCameraKeepsItsSettings) {
    // No aspect for the default rifle: before the first frame nothing is applied.
    CameraFollower& follower = StartFollower(R"("CameraAspectSniper")");
    Frames(1, 0.02);
    EXPECT_EQ(follower.CurrentAspect(), nullptr);
    EXPECT_EQ(Camera().FieldOfView(), 40.f);
    // The offset is exactly the scene's, so without an aspect it is not even stretched to frame
    // the range.
    EXPECT_EQ(follower.Offset(), glm::vec3(0.f, 5.f, 5.f));

    // Equipping a type that has one applies it; then a type without one keeps it.
    AimingController& aiming = *AimingController::Instance();
    aiming.SelectWeapon(RifleType::Sniper);
    aiming.ChangeWeapon();
    // The follower is told by hand, and only after ChangeWeapon, because it picks the aspect for
    // the rifle that is then equipped.
    follower.OnRangeChanged();
    ASSERT_NE(follower.CurrentAspect(), nullptr);
    const float sniperFov = follower.CurrentAspect()->FOV();
    EXPECT_EQ(Camera().FieldOfView(), sniperFov);
    aiming.SelectWeapon(RifleType::Optic);
    aiming.ChangeWeapon();
    follower.OnRangeChanged();
    // The list holds no aspect for the optic rifle. The sniper's stays in force instead of being
    // reset to null or to the scene's values.
    EXPECT_EQ(follower.CurrentAspect()->RifleType(), RifleType::Sniper);
    EXPECT_EQ(Camera().FieldOfView(), sniperFov);
}

TEST_F(CameraTest, ABillBoardFacesTheWayTheCameraLooks) {
    Boot();
    // The sign stands off the camera's axis and starts turned by 120°. Facing the camera's
    // position would therefore give another direction than sharing its forward vector, which is
    // what the check asks for.
    Load(MainCamera() + R"(, {"name": "Sign", "position": [3, 1, 4], "rotation": [0, 120, 0],
                              "components": [{"type": "BillBoard", "_camera": "@camera"}]})");
    Frames(1);
    const glm::vec3 camera = Named("Main Camera").GetTransform().Forward();
    EXPECT_NEAR(glm::distance(Named("Sign").GetTransform().Forward(), camera), 0.f, 1e-4f);
}

class OcclusionFaderTest : public HuntingFixture {
protected:
    /// The hunter at the origin, the camera behind and above him, and pines in front of him
    /// (between him and the camera), beside that line and behind him.
    void Start() {
        Boot();
        // The mask 1024 is 1 << 10, so it selects layer 10 alone.
        Load(HunterScene() + R"(,
          {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 11, -9], "rotation": [50, 0, 0],
           "components": [{"type": "Camera", "_fieldOfView": 40},
                          {"type": "OcclusionFader", "_target": "@hunter", "_layerMask": 1024}]})");
        front = &Spawn("PineTree", {0.f, 0.f, -2.f});
        beside = &Spawn("PineTree", {5.f, 0.f, -2.f});
        behind = &Spawn("PineTree", {0.f, 0.f, 3.f});
        // Half a second outlasts the quarter-second fade, so the tests begin with the fades
        // finished.
        RunFor(0.5);
    }
    /// The fade of every mesh under `object`, which must all agree.
    static float FadeOf(const engine::GameObject& object) {
        std::vector<engine::MeshRenderer*> renderers = object.GetComponentsInChildren<engine::MeshRenderer>();
        EXPECT_FALSE(renderers.empty());
        for (const engine::MeshRenderer* renderer : renderers)
            EXPECT_EQ(renderer->Fade(), renderers.front()->Fade()) << object.Name();
        return renderers.front()->Fade();
    }
    OcclusionFader& Fader() { return Get<OcclusionFader>("Main Camera"); }

    // Set by Start and null before it. The world owns the trees; these pointers only borrow them
    // and must not be used after another load.
    engine::GameObject* front = nullptr;
    engine::GameObject* beside = nullptr;
    engine::GameObject* behind = nullptr;
};

TEST_F(OcclusionFaderTest, SceneryBetweenTheCameraAndTheHunterFadesOutAndBackWhenTheViewClears) {
    Start();
    EXPECT_FLOAT_EQ(FadeOf(*front), 0.3f);
    EXPECT_TRUE(Fader().IsFading(*front));
    EXPECT_EQ(FadeOf(*beside), 1.f);
    EXPECT_EQ(FadeOf(*behind), 1.f) << "what stands behind the hunter hides nothing";
    EXPECT_EQ(FadeOf(Named("Hunter")), 1.f);
    EXPECT_EQ(Fader().FadedCount(), 1);

    // The hunter walks past the tree: it comes back whole and frees its place.
    Named("Hunter").GetTransform().SetPosition({10.f, 0.f, 0.f});
    // Hunter and camera both move 10 units along x. The sight line keeps its shape but now passes
    // 10 units to the side of the front tree.
    Named("Main Camera").GetTransform().SetPosition({10.f, 11.f, -9.f});
    RunFor(0.5);
    EXPECT_EQ(FadeOf(*front), 1.f);
    EXPECT_EQ(Fader().FadedCount(), 0);
    EXPECT_FALSE(Fader().IsFading(*front));
}

TEST_F(OcclusionFaderTest, SceneryRightBesideTheHunterHidesNothingAndStaysWhole) {
    Start();
    // A trunk a hand's breadth to his side, closer to the sight line than its thickness used to be.
    engine::GameObject& close = Spawn("PineTree", {1.2f, 0.f, -0.8f});
    RunFor(0.5);
    EXPECT_EQ(FadeOf(close), 1.f);
    // Being whole could also mean a fade that has yet to begin, so the fader must not be tracking
    // the tree either.
    EXPECT_FALSE(Fader().IsFading(close));
    EXPECT_FLOAT_EQ(FadeOf(*front), 0.3f) << "what stands across the sight line still fades";
}

TEST_F(OcclusionFaderTest, AFaderThatStopsLeavesNothingSeeThrough) {
    Start();
    ASSERT_FLOAT_EQ(FadeOf(*front), 0.3f);
    Fader().SetEnabled(false);
    // No frame runs between switching off and this check: the tree has to be whole again within
    // the SetEnabled call. The half second below then shows that no earlier fade goes on and
    // changes it.
    EXPECT_EQ(FadeOf(*front), 1.f);
    EXPECT_EQ(Fader().FadedCount(), 0);
    RunFor(0.5);
    EXPECT_EQ(FadeOf(*front), 1.f) << "no fade left running";
}

TEST_F(OcclusionFaderTest, AFadeThatTurnsBackStartsFromWhereItIs) {
    Start();
    Named("Hunter").GetTransform().SetPosition({10.f, 0.f, 0.f});
    Named("Main Camera").GetTransform().SetPosition({10.f, 11.f, -9.f});
    Frames(6);  // a tenth of a second of the quarter-second fade back
    // An even fade from 0.3 to 1 would stand near 0.58 after 6 of its 15 frames. The bounds only
    // ask for some value in between, so they hold for an eased one too.
    const float midway = FadeOf(*front);
    EXPECT_GT(midway, 0.3f);
    EXPECT_LT(midway, 1.f);
    Named("Hunter").GetTransform().SetPosition({0.f, 0.f, 0.f});
    Named("Main Camera").GetTransform().SetPosition({0.f, 11.f, -9.f});
    Frames(1);
    const float turned = FadeOf(*front);
    // A fade that began again from 1 would still be near 0.95 after one frame, so 0.8 separates it
    // from one that goes on from the midway value.
    EXPECT_LT(turned, 0.8f) << "no jump to whole before fading again";
    Frames(1);
    // One more frame must bring it lower still, which shows that the fade has really turned and is
    // not just standing at its midway value.
    EXPECT_LT(FadeOf(*front), turned);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(FadeOf(*front), 0.3f);
}

}  // namespace
}  // namespace game::test
