/*
 * Checks a Camera's conversions between world points, screen pixels, viewport fractions and rays,
 * and which camera counts as the main one. Screen points start at the top left with y going down,
 * and their z is the depth along the view. The conversion tests share a fixture whose World has a
 * screen of known size, and they read that size through the camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_access.hpp>

#include "tests/engine/render/RenderTestSupport.h"

namespace engine::test {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
}

class CameraConversions : public ::testing::Test {
protected:
    // The expected pixels are worked out for this size, an aspect of 4/3.
    CameraConversions() { _world.GetScreen().Resize(800, 600); }
    World _world;
};

TEST_F(CameraConversions, WorldToScreenTable) {
    struct Case {
        const char* what;
        glm::vec3 cameraPosition;
        glm::vec3 cameraEuler;
        glm::vec3 world;
        glm::vec3 screen;  // pixels from the top-left, depth
    };
    // 90 degrees vertically on an 800 x 600 screen: at depth d the view spans ±d high and
    // ±4d/3 wide.
    const Case cases[] = {
        {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {400, 300, 10}},
        {"+x is right", {0, 0, 0}, {0, 0, 0}, {10, 0, 10}, {700, 300, 10}},
        {"+y is up, towards y = 0", {0, 0, 0}, {0, 0, 0}, {0, 10, 10}, {400, 0, 10}},
        {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-40.f / 3, -10, 10}, {0, 600, 10}},
        {"moved camera", {5, 2, -3}, {0, 0, 0}, {5, 2, 7}, {400, 300, 10}},
        {"turned to +x: -z is on its right", {0, 0, 0}, {0, 90, 0}, {10, 0, -5}, {550, 300, 10}},
        {"looking down: +z is up", {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {400, 150, 10}},
        {"behind the camera: negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -4}, {400, 300, -4}},
    };
    // For "+x is right" the half width at depth 10 is 40/3, so x = 10 lies 0.75 of the way to the
    // edge: 400 + 0.75 * 400 = 700.
    for (const Case& c : cases) {
        Camera& camera = AddCamera(_world, c.cameraPosition, c.cameraEuler);
        camera.SetFieldOfView(90.f);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-2f, c.what);
        // The viewport is the screen scaled to 0..1 with the depth unchanged: (700, 300, 10)
        // becomes (0.875, 0.5, 10).
        ExpectNear(camera.WorldToViewportPoint(c.world), {c.screen.x / 800, c.screen.y / 600, c.screen.z},
                   1e-4f, c.what);
        _world.DestroyImmediate(&camera.GetGameObject());
    }
}

TEST_F(CameraConversions, RoundTripsAndMatchesTheProjectionMatrix) {
    // A fixed seed, so that a failing camera can be reproduced.
    Random random(7);
    for (int i = 0; i < 50; ++i) {
        Camera& camera =
            AddCamera(_world, random.InsideUnitSphere() * 20.f,
                      {random.Range(-80.f, 80.f), random.Range(0.f, 360.f), random.Range(-20.f, 20.f)});
        camera.SetFieldOfView(random.Range(20.f, 100.f));
        // 15 ahead and at most 5 off, so the depth stays between 10 and 20 and the point is never
        // behind the camera. It may still fall outside a narrow view; the conversions have to hold
        // there too.
        const glm::vec3 point = camera.GetTransform().Position() + camera.GetTransform().Forward() * 15.f +
                                random.InsideUnitSphere() * 5.f;
        const glm::vec3 screen = camera.WorldToScreenPoint(point);
        ExpectNear(camera.ScreenToWorldPoint(screen), point, 1e-3f, "screen round trip");
        ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint(point)), point, 1e-3f,
                   "viewport round trip");

        // What the GL path draws lands where the conversion says.
        const glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(point, 1.f);
        // Clip space runs from -1 to 1 with y up, the screen from 0 with y down, hence the swapped
        // sign: (0.5, 0.5) lands on pixel (600, 150).
        const glm::vec2 pixel((clip.x / clip.w * 0.5f + 0.5f) * 800.f,
                              (0.5f - clip.y / clip.w * 0.5f) * 600.f);
        EXPECT_NEAR(pixel.x, screen.x, 0.05f);
        EXPECT_NEAR(pixel.y, screen.y, 0.05f);
        // With a perspective projection w is the depth along the view, the same number the screen
        // point carries in z.
        EXPECT_NEAR(clip.w, screen.z, 1e-3f);

        const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
        // Going the straight-line distance along the ray reaches the point only if the direction
        // has unit length.
        ExpectNear(ray.origin + ray.direction * glm::distance(ray.origin, point), point, 1e-3f, "ray");
        _world.DestroyImmediate(&camera.GetGameObject());
    }
}

TEST_F(CameraConversions, FollowTheScreenSize) {
    Camera& camera = AddCamera(_world, {0, 0, 0});
    const glm::vec3 point(3, -2, 10);
    // Taken at 800 x 600, before the resize, to compare with afterwards.
    const glm::vec3 viewport = camera.WorldToViewportPoint(point);
    _world.GetScreen().Resize(1080, 1920);
    const glm::vec3 screen = camera.WorldToScreenPoint(point);
    // Same vertical position on a taller screen, further from the centre sideways.
    EXPECT_NEAR(screen.y / 1920.f, viewport.y, 1e-4f);
    // The aspect drops from 1.333 to 0.5625, so the sideways offset from the centre grows about
    // 2.37 times.
    EXPECT_GT(screen.x / 1080.f, viewport.x);
}

TEST(MainCamera, IsTheEnabledCameraOfAnActiveTaggedObject) {
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    world.CreateObject("Untagged")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), nullptr);

    Camera& first = AddCamera(world, {0, 0, 0});
    Camera& second = AddCamera(world, {1, 0, 0});
    // Both cameras qualify here, and the one added first wins.
    EXPECT_EQ(Camera::Main(world), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &second);
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
}  // namespace engine::test
