#include "engine/render/Camera.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/BillBoard.h"
#include "game/hunting/CameraFollower.h"
#include "tests/game/hunting/HuntingFixture.h"

namespace game::test {
namespace {

class CameraTest : public HuntingFixture {
protected:
    /// The main camera following the hunter with the given aspect list, editor offset (0, 5, 5).
    CameraFollower& StartFollower(const std::string& aspects, int rifle = 0) {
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
    CameraFollower& follower = StartFollower(R"("CameraAspectSniper", "CameraAspectDefault")");
    Frames(1, 0.02);
    EXPECT_EQ(follower.CurrentAspect()->RifleType(), RifleType::Default);
    EXPECT_EQ(follower.Offset(), follower.CurrentAspect()->Offset());
    EXPECT_EQ(Camera().FieldOfView(), follower.CurrentAspect()->FOV());
    // A frame of 20 ms or more snaps onto the target: the hunter's x and z, the absolute height.
    const glm::vec3 hunter = Named("Hunter").GetTransform().Position();
    EXPECT_NEAR(glm::distance(CameraPosition(),
                              glm::vec3(hunter.x, follower.Offset().y, hunter.z - follower.Offset().z)),
                0.f, 1e-4f);
}

TEST_F(CameraTest, AtSixtyFramesASecondTheCameraClosesFiveSixthsOfTheGap) {
    CameraFollower& follower = StartFollower(R"("CameraAspectDefault")");
    Frames(1, 0.02);
    world->GetInput().HoldJoystick(glm::vec2(1.f, 0.f));
    RunFor(0.5);
    world->GetInput().HoldJoystick(std::nullopt);
    Named("Hunter").GetTransform().SetPosition({10.f, 0.f, 4.f});
    const glm::vec3 before = CameraPosition();
    const glm::vec3 target{10.f, follower.Offset().y, 4.f - follower.Offset().z};
    Frames(1);
    const glm::vec3 expected = before + (target - before) * (50.f / 60.f);
    EXPECT_NEAR(glm::distance(CameraPosition(), expected), 0.f, 1e-3f);
}

TEST_F(CameraTest, WithoutAMatchingAspectTheCameraKeepsItsSettings) {
    // No aspect for the default rifle: before the first frame nothing is applied.
    CameraFollower& follower = StartFollower(R"("CameraAspectSniper")");
    Frames(1, 0.02);
    EXPECT_EQ(follower.CurrentAspect(), nullptr);
    EXPECT_EQ(Camera().FieldOfView(), 40.f);
    EXPECT_EQ(follower.Offset(), glm::vec3(0.f, 5.f, 5.f));

    // Equipping a type that has one applies it; then a type without one keeps it.
    AimingController& aiming = *AimingController::Instance();
    aiming.SelectWeapon(RifleType::Sniper);
    aiming.ChangeWeapon();
    follower.OnRangeChanged();
    ASSERT_NE(follower.CurrentAspect(), nullptr);
    const float sniperFov = follower.CurrentAspect()->FOV();
    EXPECT_EQ(Camera().FieldOfView(), sniperFov);
    aiming.SelectWeapon(RifleType::Optic);
    aiming.ChangeWeapon();
    follower.OnRangeChanged();
    EXPECT_EQ(follower.CurrentAspect()->RifleType(), RifleType::Sniper);
    EXPECT_EQ(Camera().FieldOfView(), sniperFov);
}

TEST_F(CameraTest, ABillBoardFacesTheWayTheCameraLooks) {
    Boot();
    Load(MainCamera() + R"(, {"name": "Sign", "position": [3, 1, 4], "rotation": [0, 120, 0],
                              "components": [{"type": "BillBoard", "_camera": "@camera"}]})");
    Frames(1);
    const glm::vec3 camera = Named("Main Camera").GetTransform().Forward();
    EXPECT_NEAR(glm::distance(Named("Sign").GetTransform().Forward(), camera), 0.f, 1e-4f);
}

}  // namespace
}  // namespace game::test
