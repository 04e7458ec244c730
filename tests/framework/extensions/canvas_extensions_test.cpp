/*
 * Checks that the conversion from a world position to a rectangle's position gives the main
 * camera's screen point unchanged, whether or not the rectangle sits under a canvas. The fixture
 * supplies a screen, a tagged camera and one rectangle of each kind. Results are compared with the
 * camera's own projection and with one point worked out by hand. Without a main camera the call
 * must throw.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/extensions/CanvasExtensions.h"

namespace framework {
namespace {

using CanvasExtensions::GetRectPositionFromWorldPosition;

// Compares each component on its own, with a tolerance for rounding in the projection.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

/// A 720 × 1280 screen, a main camera at the origin looking along +z, and two labels' rectangles:
/// one on a canvas, one on no canvas at all.
struct CanvasFixture : ::testing::Test {
    engine::World world;
    engine::RectTransform* onCanvas = nullptr;
    engine::RectTransform* loose = nullptr;

    CanvasFixture() {
        world.GetScreen().Resize(720, 1280);
        engine::GameObject* camera = world.CreateObject("Camera");
        // The tag is what marks this as the main camera; the object's name serves the last test,
        // which finds it by name to destroy it.
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        engine::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // An extra level between canvas and label, so the canvas is an ancestor of the rectangle
        // and not its direct parent.
        engine::GameObject* holder = world.CreateObject("Holder", canvas);
        holder->AddComponent<engine::RectTransform>();
        onCanvas = world.CreateObject("Timer", holder)->AddComponent<engine::RectTransform>();
        engine::GameObject* plain = world.CreateObject("Plain");
        plain->AddComponent<engine::RectTransform>();
        loose = world.CreateObject("Loose", plain)->AddComponent<engine::RectTransform>();
    }
};

TEST_F(CanvasFixture, ReturnsTheMainCamerasScreenPointWithOrWithoutACanvas) {
    engine::Camera* camera = engine::Camera::Main(world);
    for (const glm::vec3 point :
         {glm::vec3(0.f, 0.f, 10.f), glm::vec3(2.f, 3.f, 8.f), glm::vec3(-1.f, 0.5f, 4.f)}) {
        // Both rectangles share this one expected value, so any scaling or offset applied for the
        // canvas would show up as a difference.
        const glm::vec3 expected = camera->WorldToScreenPoint(point);
        ExpectNear(GetRectPositionFromWorldPosition(point, *onCanvas), expected);
        ExpectNear(GetRectPositionFromWorldPosition(point, *loose), expected);
    }
    // Straight ahead is the screen's centre, at the point's distance.
    ExpectNear(GetRectPositionFromWorldPosition({0.f, 0.f, 10.f}, *loose), {360.f, 640.f, 10.f});
}

TEST_F(CanvasFixture, WithoutAMainCameraItFailsAsAnEmptyReference) {
    // Destroyed at once and not at the end of a frame, since no frame runs before the call below.
    world.DestroyImmediate(world.Find("Camera"));
    EXPECT_THROW(GetRectPositionFromWorldPosition({0.f, 0.f, 1.f}, *onCanvas), engine::NullReferenceError);
}

}  // namespace
}  // namespace framework
