/*
 * Runs frames of an engine world and checks what the debug-draw overlay has collected afterwards.
 * The fixture subscribes once to the broadcaster's debug-draw event; a test puts its drawing code
 * into `draw`, runs frames and then reads the overlay's shapes, colour and matrix. Shapes are
 * checked by sending points and directions through their model matrix, so position, rotation and
 * scale are compared as one result. The overlay has to be switched on before the frame runs, or
 * the event is not raised and `draw` is not called.
 */
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "framework/core/MonoHelpers.h"
#include "framework/extensions/DebugDraw.h"
#include "framework/extensions/DebugDrawExtensions.h"

namespace framework {
namespace {

using namespace DebugDrawExtensions;

constexpr engine::Color Red{1.f, 0.f, 0.f, 1.f};
constexpr engine::Color Green{0.f, 1.f, 0.f, 1.f};
constexpr engine::Color White{};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// With w = 1 the vector is treated as a point and the translation applies; with w = 0 it is a
// direction, on which only rotation and scale act.
glm::vec3 Apply(const glm::mat4& m, const glm::vec3& v, float w) {
    return glm::vec3(m * glm::vec4(v, w));
}

/// A world with the frame-hook broadcaster and one debug-draw handler that the test sets.
struct DebugDrawFixture : ::testing::Test {
    // Members are initialised in declaration order, so the world has to stay first: the two
    // members below are obtained from it.
    engine::World world;
    MonoHelpers* helpers = world.CreateObject("MonoHelpers")->AddComponent<MonoHelpers>();
    DebugDraw& overlay = DebugDraw::Of(world);
    std::function<void()> draw;
    int raises = 0;

    DebugDrawFixture() {
        helpers->OnDebugDrawEvent.Add([this] {
            ++raises;
            // An empty std::function throws when called, so a test that leaves `draw` unset still
            // gets its raises counted.
            if (draw) draw();
        });
    }
};

TEST_F(DebugDrawFixture, SwitchedOffNothingIsRaisedOrDrawn) {
    draw = [] { DrawSphere({0.f, 0.f, 0.f}, 1.f, Red); };
    world.RunFrame(1.0 / 60);
    world.RunFrame(1.0 / 60);
    EXPECT_FALSE(overlay.Enabled());
    EXPECT_EQ(raises, 0);
    EXPECT_TRUE(overlay.Shapes().empty());

    // Outside a notice nothing is collected even while on, and the action still runs.
    overlay.SetEnabled(true);
    bool ran = false;
    ActionInRequiredColor(Green, [&] {
        ran = true;
        DrawCube({1.f, 1.f, 1.f}, glm::vec3(1.f), Red);
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(overlay.Shapes().empty());
}

TEST_F(DebugDrawFixture, SwitchedOnEachFrameRaisesOnceAndKeepsThatFramesShapes) {
    overlay.SetEnabled(true);
    int frame = 0;
    // Frame n draws n spheres. If shapes piled up across frames, the list would hold 1 + 2 = 3 of
    // them after the second frame.
    draw = [&] {
        ++frame;
        for (int i = 0; i < frame; ++i)
            DrawSphere({static_cast<float>(i), 0.f, 0.f}, 0.5f, Red);
    };
    world.RunFrame(1.0 / 60);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(raises, 2);
    ASSERT_EQ(overlay.Shapes().size(), 2u) << "only the last frame's shapes";
    const DebugShape& sphere = overlay.Shapes()[1];
    EXPECT_EQ(sphere.kind, DebugShapeKind::Sphere);
    EXPECT_EQ(sphere.color, Red);
    // The radius of 0.5 is kept as a diameter of 1 on each axis. The model therefore scales a
    // sphere of diameter 1, and its surface point at x = 0.5 lands at 1 + 0.5 = 1.5.
    ExpectNear(sphere.size, glm::vec3(1.f));
    ExpectNear(Apply(sphere.Model(), glm::vec3(0.5f, 0.f, 0.f), 1.f), {1.5f, 0.f, 0.f});

    overlay.SetEnabled(false);
    // Switching off drops the collected shapes at once, without waiting for another frame.
    EXPECT_TRUE(overlay.Shapes().empty());
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(raises, 2);
}

TEST_F(DebugDrawFixture, ColourAndMatrixAreRestoredAfterEachShape) {
    overlay.SetEnabled(true);
    const glm::quat turn = glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f));
    engine::Color inside;
    draw = [&] {
        ActionInRequiredColor(Green, [&] {
            DrawCube({1.f, 2.f, 3.f}, {2.f, 4.f, 6.f}, Red, turn);
            // Read between the two cubes, because by the end of the frame the outer colour has
            // been undone as well and the nested restore could no longer be seen.
            inside = overlay.Color();
            DrawCube({0.f, 0.f, 0.f}, glm::vec3(1.f), Red);
        });
    };
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(inside, Green) << "the nested shape's colour was undone";
    EXPECT_EQ(overlay.Color(), White);
    EXPECT_EQ(overlay.Matrix(), glm::mat4(1.f));
    ASSERT_EQ(overlay.Shapes().size(), 2u);
    const DebugShape& turned = overlay.Shapes()[0];
    EXPECT_EQ(turned.color, Red);
    ExpectNear(Apply(turned.Model(), glm::vec3(0.f), 1.f), {1.f, 2.f, 3.f});
    // The size has to act before the turn: the other way round, the turned axis would take the z
    // size and end at -6.
    ExpectNear(Apply(turned.Model(), {1.f, 0.f, 0.f}, 0.f), {0.f, 0.f, -2.f});  // x turned onto -z
    // This cube passes no rotation, so an identity matrix shows that the turn of the first one did
    // not leak into it.
    EXPECT_EQ(overlay.Shapes()[1].matrix, glm::mat4(1.f));
}

TEST_F(DebugDrawFixture, TransformBoxesFollowPositionRotationAndScale) {
    overlay.SetEnabled(true);
    engine::Transform& t = world.CreateObject("Box")->GetTransform();
    t.SetPosition({10.f, 0.f, 0.f});
    t.SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));
    t.SetLocalScale({1.f, 2.f, 3.f});
    // A vector after the colour is an offset in the transform's local space, and a second one
    // multiplies its scale. A vector before the colour is that multiplier alone: 2 times the x
    // scale of 1 gives the expected x size of 2.
    draw = [&] {
        DrawCube(t, Red);
        DrawCube(t, Red, {1.f, 0.f, 0.f});
        DrawCube(t, Red, {1.f, 0.f, 0.f}, {2.f, 1.f, 1.f});
        DrawCube(t, {2.f, 1.f, 1.f}, Red);
    };
    world.RunFrame(1.0 / 60);

    struct Expected {
        glm::vec3 center;
        glm::vec3 size;
    };
    // The local point (1, 0, 0) is one unit of x scale along the turned x axis (-z).
    const Expected expected[] = {{{10.f, 0.f, 0.f}, {1.f, 2.f, 3.f}},
                                 {{10.f, 0.f, -1.f}, {1.f, 2.f, 3.f}},
                                 {{10.f, 0.f, -1.f}, {2.f, 2.f, 3.f}},
                                 {{10.f, 0.f, 0.f}, {2.f, 2.f, 3.f}}};
    ASSERT_EQ(overlay.Shapes().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const glm::mat4 model = overlay.Shapes()[i].Model();
        ExpectNear(Apply(model, glm::vec3(0.f), 1.f), expected[i].center);
        // The turn about y sends local x to -z and local z to +x, so the x size is read from the z
        // component and the z size from the x component.
        ExpectNear(Apply(model, {1.f, 0.f, 0.f}, 0.f), {0.f, 0.f, -expected[i].size.x});
        ExpectNear(Apply(model, {0.f, 1.f, 0.f}, 0.f), {0.f, expected[i].size.y, 0.f});
        ExpectNear(Apply(model, {0.f, 0.f, 1.f}, 0.f), {expected[i].size.z, 0.f, 0.f});
    }
}

// Only the second world is switched on and run. A raise that reached broadcasters beyond its own
// world would call the handler in the first.
TEST(DebugDraw, AnotherWorldsBroadcasterIsNotRaised) {
    engine::World first;
    int raises = 0;
    first.CreateObject("MonoHelpers")->AddComponent<MonoHelpers>()->OnDebugDrawEvent.Add([&] { ++raises; });
    engine::World second;
    DebugDraw::Of(second).SetEnabled(true);
    second.RunFrame(1.0 / 60);
    EXPECT_EQ(raises, 0);
}

}  // namespace
}  // namespace framework
