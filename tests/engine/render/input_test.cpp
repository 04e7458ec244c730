/*
 * Feeds device events to a DeviceInput and checks the frame input that comes out of it. Events
 * gather through Handle until NextFrame passes them to the Input, which the tests then query.
 * Down, up and pressed hold for one frame, while held lasts until a release or the loss of focus.
 */
#include <gtest/gtest.h>

#include "engine/render/DeviceInput.h"

namespace engine {
namespace {

using Kind = DeviceEvent::Kind;

class DeviceInputTest : public ::testing::Test {
protected:
    /// Applies what was handled as the next frame's input.
    void NextFrame() {
        // The new frame has to begin before the events are applied to it, so that the flags
        // checked afterwards belong to this frame.
        _input.BeginFrame();
        _device.ApplyTo(_input);
    }
    DeviceInput _device;
    Input _input;
};

TEST_F(DeviceInputTest, MouseIsThePrimaryPointer) {
    // Both events fall into one frame; the later position, that of the press, is the one reported.
    _device.Handle({Kind::MouseMove, {5, 5}});
    _device.Handle({Kind::MouseDown, {10, 20}});
    NextFrame();
    EXPECT_TRUE(_input.PointerDown());
    EXPECT_TRUE(_input.PointerHeld());
    EXPECT_EQ(_input.PointerPosition(), glm::vec2(10, 20));

    _device.Handle({Kind::MouseMove, {30, 40}});
    NextFrame();
    // No new press came in, so down is over while held goes on.
    EXPECT_FALSE(_input.PointerDown());
    EXPECT_TRUE(_input.PointerHeld());
    EXPECT_EQ(_input.PointerPosition(), glm::vec2(30, 40));

    _device.Handle({Kind::MouseUp, {35, 45}});
    NextFrame();
    EXPECT_TRUE(_input.PointerUp());
    EXPECT_FALSE(_input.PointerHeld());
    // The release brings its own position, which counts even without a move before it.
    EXPECT_EQ(_input.PointerPosition(), glm::vec2(35, 45));

    // A click between two frames is still seen: down and up in the same frame.
    _device.Handle({Kind::MouseDown, {1, 1}});
    _device.Handle({Kind::MouseUp, {1, 1}});
    NextFrame();
    EXPECT_TRUE(_input.PointerDown());
    EXPECT_TRUE(_input.PointerUp());
    // Held tells the state at the end of the frame, so a press already released does not show in
    // it.
    EXPECT_FALSE(_input.PointerHeld());
}

TEST_F(DeviceInputTest, FirstFingerIsThePrimaryPointerUntilItLifts) {
    // The number after the position identifies the finger; 7 stays the primary pointer until that
    // same finger lifts.
    _device.Handle({Kind::FingerDown, {100, 100}, 7});
    _device.Handle({Kind::FingerDown, {300, 300}, 8});  // a second finger: ignored
    _device.Handle({Kind::MouseDown, {1, 1}});          // the mouse too, while a finger is down
    NextFrame();
    EXPECT_TRUE(_input.PointerDown());
    EXPECT_EQ(_input.PointerPosition(), glm::vec2(100, 100));

    // If finger 8 were not ignored, its lift would end the press and its position would replace
    // that of finger 7.
    _device.Handle({Kind::FingerMove, {310, 310}, 8});
    _device.Handle({Kind::FingerUp, {310, 310}, 8});
    _device.Handle({Kind::FingerMove, {120, 90}, 7});
    NextFrame();
    EXPECT_TRUE(_input.PointerHeld());
    EXPECT_FALSE(_input.PointerUp());
    EXPECT_EQ(_input.PointerPosition(), glm::vec2(120, 90));

    _device.Handle({Kind::FingerUp, {125, 95}, 7});
    NextFrame();
    EXPECT_TRUE(_input.PointerUp());
    EXPECT_EQ(_input.PointerPosition(), glm::vec2(125, 95));

    // The next finger down becomes the primary pointer.
    _device.Handle({Kind::FingerDown, {50, 60}, 9});
    NextFrame();
    EXPECT_TRUE(_input.PointerDown());
    EXPECT_EQ(_input.PointerPosition(), glm::vec2(50, 60));
}

TEST_F(DeviceInputTest, KeysAndLosingTheFocus) {
    _device.Handle({Kind::KeyDown, {}, 0, Key::W});
    _device.Handle({Kind::KeyDown, {}, 0, Key::D});
    _device.Handle({Kind::KeyDown, {}, 0, Key::Unknown});
    _device.Handle({Kind::MouseDown, {10, 10}});
    NextFrame();
    EXPECT_TRUE(_input.KeyPressed(Key::W));
    EXPECT_TRUE(_input.KeyHeld(Key::D));
    // W and D together make a diagonal, which is scaled to length 1: each axis gets 1/√2, about
    // 0.7071, instead of 1.
    EXPECT_NEAR(_input.KeyboardAxes().x, 0.7071f, 1e-3f);

    NextFrame();
    // Pressed marks only the frame in which the key went down; held carries on without further
    // events.
    EXPECT_FALSE(_input.KeyPressed(Key::W));
    EXPECT_TRUE(_input.KeyHeld(Key::W));

    // Nothing stays held while the window is away.
    _device.Handle({Kind::FocusLost});
    NextFrame();
    EXPECT_FALSE(_input.KeyHeld(Key::W));
    EXPECT_FALSE(_input.KeyHeld(Key::D));
    // Losing the focus counts as the release, although no MouseUp has arrived yet.
    EXPECT_TRUE(_input.PointerUp());
    EXPECT_EQ(_input.KeyboardAxes(), glm::vec2(0.f));
    _device.Handle({Kind::MouseUp, {10, 10}});  // the release that comes late changes nothing
    NextFrame();
    EXPECT_FALSE(_input.PointerUp());
}

}  // namespace
}  // namespace engine
