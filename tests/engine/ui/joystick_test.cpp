/*
 * Drives a FloatingJoystick with simulated touches, keys and scripted holds, then checks its axes,
 * its handle and whether its ring is shown. Input goes through the UiTest helpers, and each Press,
 * Move, Release or Frame call runs one world frame, so the checks after it read the state that
 * frame left behind. Touch positions are window pixels with y growing downwards, while the axes
 * and the handle's anchored position have y growing upwards, so an upward drag expects a positive
 * vertical value. Where several sources are active at once, a touch or a scripted hold is expected
 * to win over the keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "engine/ui/FloatingJoystick.h"

namespace engine::test {
namespace {

// Builds an area, a ring inside it and a handle inside the ring. No CanvasScaler is added, so one
// canvas unit is one window pixel and the expected values can be worked out directly from the 720
// x 1280 window.
class JoystickTest : public UiTest {
protected:
    JoystickTest() {
        // The lower half of the window catches touches; the stick's radius is 100 units.
        RectTransform* area = Element("Joystick", nullptr, {0.f, 0.f}, {1.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
        background = Element("Background", &area->GetGameObject(), glm::vec2(0.5f), glm::vec2(0.5f),
                             {0.f, 0.f}, {200.f, 200.f});
        // As a child of the ring anchored at its centre, the handle has an anchored position equal
        // to its offset from that centre, which the tests compare with the drag.
        handle = Element("Handle", &background->GetGameObject(), glm::vec2(0.5f), glm::vec2(0.5f), {0.f, 0.f},
                         {80.f, 80.f});
        joystick = area->GetGameObject().AddComponent<FloatingJoystick>();
        joystick->SetBackground(background);
        joystick->SetHandle(handle);
        // One frame without input passes before any test body starts.
        Frame();
    }

    // Converts the ring's centre to window pixels, so it compares directly with the position of a
    // press.
    glm::vec2 BackgroundCentre() const { return background->LocalToWindow(background->Rect().Center()); }

    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    FloatingJoystick* joystick = nullptr;
};

TEST_F(JoystickTest, AppearsUnderTheFirstTouchInsideItsArea) {
    EXPECT_FALSE(background->GetGameObject().ActiveSelf());
    Press({200.f, 1000.f});
    EXPECT_TRUE(joystick->IsPressed());
    EXPECT_TRUE(background->GetGameObject().ActiveSelf());
    EXPECT_NEAR(BackgroundCentre().x, 200.f, 1e-3f);
    EXPECT_NEAR(BackgroundCentre().y, 1000.f, 1e-3f);
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));

    // A second press elsewhere re-centres it.
    Release();
    Press({500.f, 800.f});
    EXPECT_NEAR(BackgroundCentre().x, 500.f, 1e-3f);
    EXPECT_NEAR(BackgroundCentre().y, 800.f, 1e-3f);
}

TEST_F(JoystickTest, APressNearAnEdgeShowsTheWholeRingAndDeflectsFromThePress) {
    // The area is the window's lower half (y 640..1280); the ring is 200 across.
    Press({30.f, 1270.f});
    // The ring's radius of 100 keeps its centre at x >= 100 and y <= 1280 - 100 = 1180, so the
    // press at (30, 1270) shows it at (100, 1180).
    EXPECT_NEAR(BackgroundCentre().x, 100.f, 1e-3f);
    EXPECT_NEAR(BackgroundCentre().y, 1180.f, 1e-3f);
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.f)) << "moved in, the ring does not deflect the stick";
    Move({80.f, 1270.f});
    // Measured from the press, 80 - 30 = 50 units over a radius of 100 gives 0.5. Measured from
    // the shifted ring's centre it would be -0.2.
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), 0.f, 1e-5f);
    Release();
    Press({700.f, 650.f});  // the top-right corner of the area
    EXPECT_NEAR(BackgroundCentre().x, 620.f, 1e-3f);
    EXPECT_NEAR(BackgroundCentre().y, 740.f, 1e-3f);
}

TEST_F(JoystickTest, TouchOutsideItsAreaLeavesItAlone) {
    Press({200.f, 300.f});  // upper half
    EXPECT_FALSE(joystick->IsPressed());
    EXPECT_FALSE(background->GetGameObject().ActiveSelf());
    // The pointer is still down from the press above, so this checks that only where the press
    // began decides whether the stick starts.
    Move({200.f, 1000.f});  // dragging into the area does not start it either
    EXPECT_FALSE(joystick->IsPressed());
}

TEST_F(JoystickTest, DeflectionIsMeasuredInRadiiAndClampedToOne) {
    Press({200.f, 1000.f});
    Move({250.f, 950.f});  // right 50, up 50 (window y grows downwards)
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-5f);
    EXPECT_NEAR(handle->AnchoredPosition().x, 50.f, 1e-3f);
    EXPECT_NEAR(handle->AnchoredPosition().y, 50.f, 1e-3f);

    Move({500.f, 1000.f});  // three radii to the right
    EXPECT_NEAR(joystick->Horizontal(), 1.f, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), 0.f, 1e-5f);
    EXPECT_NEAR(handle->AnchoredPosition().x, 100.f, 1e-3f);

    Move({200.f + 300.f, 1000.f + 400.f});  // beyond the window, down-right: length stays 1
    EXPECT_NEAR(glm::length(joystick->Direction()), 1.f, 1e-5f);
    // The offset (300, 400) has length 500, so the direction is (0.6, 0.8) with y negated because
    // the drag goes down.
    EXPECT_NEAR(joystick->Horizontal(), 0.6f, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), -0.8f, 1e-5f);

    joystick->SetHandleRange(0.5f);  // a shorter reach: 50 units is full deflection
    Move({230.f, 1000.f});
    // The full reach is now 0.5 * 100 = 50 units, so a drag of 30 reads 30 / 50 = 0.6. The change
    // applies to a drag already under way.
    EXPECT_NEAR(joystick->Horizontal(), 0.6f, 1e-5f);
}

// Squaring a component of 3e38 overflows a float, so a plain length would be infinite and the
// direction would be lost. The huge drags must still give unit directions, and the handle must
// stay within the radius.
TEST_F(JoystickTest, FarAndNonFiniteDragsGiveFiniteDirections) {
    struct Case {
        glm::vec2 to;
        glm::vec2 direction;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {{3e38f, 1000.f}, {1.f, 0.f}},
        {{-3e38f, -3e38f}, {-std::sqrt(0.5f), std::sqrt(0.5f)}},
        {{inf, 1000.f}, {0.f, 0.f}},  // not a position: the pointer stays where it was pressed
        {{nan, nan}, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        Press({200.f, 1000.f});
        Move(c.to);
        EXPECT_NEAR(joystick->Horizontal(), c.direction.x, 1e-3f) << c.to.x;
        EXPECT_NEAR(joystick->Vertical(), c.direction.y, 1e-3f) << c.to.x;
        EXPECT_TRUE(std::isfinite(handle->AnchoredPosition().x) &&
                    std::isfinite(handle->AnchoredPosition().y));
        EXPECT_LE(glm::length(handle->AnchoredPosition()), 100.f + 1e-3f);
        // Ends the drag so that the next case starts from a fresh press with a centred stick.
        Release();
    }
}

// Snapping turns an axis into -1, 0 or 1 according to the stick's angle, and a snapped diagonal
// reads (1, 1) rather than unit length. With only x snapped, the drag (30, -40) is (0.3, 0.4)
// before snapping and reads (1, 0.4), so the other axis keeps its analogue value.
TEST_F(JoystickTest, SnappedAxesReadWholeDirections) {
    struct Case {
        bool snapX, snapY;
        glm::vec2 drag;  // window offset from the press
        glm::vec2 axes;
    };
    const Case cases[] = {
        {true, true, {60.f, -20.f}, {1.f, 0.f}},    // 18° above the x axis
        {true, true, {50.f, -50.f}, {1.f, 1.f}},    // diagonal
        {true, true, {-10.f, 40.f}, {0.f, -1.f}},   // 14° beside straight down
        {true, false, {30.f, -40.f}, {1.f, 0.4f}},  // only x snaps
        {false, true, {30.f, -40.f}, {0.3f, 1.f}},  // only y snaps
        {true, true, {0.f, 0.f}, {0.f, 0.f}},       // centred stays zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << "," << c.drag.y);
        // Both flags are set for every case because the cases share one joystick and would
        // otherwise inherit the previous settings.
        joystick->SetSnapX(c.snapX);
        joystick->SetSnapY(c.snapY);
        Press({300.f, 900.f});
        Move(glm::vec2(300.f, 900.f) + c.drag);
        EXPECT_NEAR(joystick->Horizontal(), c.axes.x, 1e-5f);
        EXPECT_NEAR(joystick->Vertical(), c.axes.y, 1e-5f);
        Release();
    }
}

TEST_F(JoystickTest, ReleaseZeroesTheAxesAndHidesIt) {
    Press({200.f, 1000.f});
    Move({260.f, 1000.f});
    // Confirms the stick was deflected, as the zeroes checked after the release would otherwise
    // prove nothing.
    ASSERT_NEAR(joystick->Horizontal(), 0.6f, 1e-5f);
    Release();
    EXPECT_FALSE(joystick->IsPressed());
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
    EXPECT_EQ(handle->AnchoredPosition(), glm::vec2(0.f));
    EXPECT_FALSE(background->GetGameObject().ActiveSelf());
}

TEST_F(JoystickTest, DeactivationMidDragReleasesIt) {
    Press({200.f, 1000.f});
    Move({260.f, 1000.f});
    joystick->GetGameObject().SetActive(false);
    // No frame runs after the deactivation, so the release must not wait for the next update.
    EXPECT_FALSE(joystick->IsPressed());
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
}

// Right and up together make (1, 1), scaled to unit length as (0.707, 0.707), so a diagonal is no
// faster than a straight direction.
TEST_F(JoystickTest, DirectionKeysDriveTheAxesWithDiagonalsNormalised) {
    Frame([](Input& in) {
        in.PressKey(Key::D);
        in.PressKey(Key::Up);
    });
    EXPECT_TRUE(joystick->IsPressed());
    EXPECT_NEAR(joystick->Horizontal(), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), std::sqrt(0.5f), 1e-5f);
    EXPECT_FALSE(background->GetGameObject().ActiveSelf());  // the stick is shown for touches only

    Frame([](Input& in) { in.ReleaseKey(Key::Up); });
    // D was not released and stays held across frames, so the direction becomes a full step to the
    // right.
    EXPECT_EQ(joystick->Direction(), glm::vec2(1.f, 0.f));
    Frame([](Input& in) { in.ReleaseKey(Key::D); });
    EXPECT_FALSE(joystick->IsPressed());
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));
}

TEST_F(JoystickTest, ScriptedHoldDrivesTheAxesAndOutranksTheKeys) {
    Frame([](Input& in) {
        in.PressKey(Key::A);
        in.HoldJoystick(glm::vec2(0.5f, -1.f));
    });
    EXPECT_TRUE(joystick->IsPressed());
    EXPECT_NEAR(glm::length(joystick->Direction()), 1.f, 1e-5f);
    // The hold (0.5, -1) is longer than 1, with length sqrt(1.25), about 1.118, so it is scaled
    // down and x reads about 0.447. The A key alone would give -1.
    EXPECT_NEAR(joystick->Horizontal(), 0.5f / std::sqrt(1.25f), 1e-5f);

    // A hold at the centre still counts as pressed.
    Frame([](Input& in) { in.HoldJoystick(glm::vec2(0.f)); });
    EXPECT_TRUE(joystick->IsPressed());
    EXPECT_EQ(joystick->Direction(), glm::vec2(0.f));

    // An empty optional ends the hold, unlike a zero vector, which keeps the stick pressed at its
    // centre.
    Frame([](Input& in) { in.HoldJoystick(std::nullopt); });
    EXPECT_EQ(joystick->Direction(), glm::vec2(-1.f, 0.f));  // back to the held key
}

TEST_F(JoystickTest, TouchOutranksTheKeys) {
    Frame([](Input& in) { in.PressKey(Key::Left); });
    Press({200.f, 1000.f});
    Move({200.f, 950.f});
    // Left is still held here, so a zero horizontal axis shows that the key is ignored rather than
    // added to the touch.
    EXPECT_NEAR(joystick->Horizontal(), 0.f, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
