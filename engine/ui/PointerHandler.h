#pragma once
// Implemented by components that react to the primary pointer (buttons, the joystick, game
// widgets). The UI system finds the topmost touch-catching element under a press and, from it
// upwards, the nearest object with an enabled handler; that object's handlers get the press, a
// drag every frame while the pointer is held, the release, and a click when the release is
// over the same object again.
#include <glm/vec2.hpp>

namespace engine {

struct PointerEvent {
    /// Window pixels now (origin top-left, y down).
    glm::vec2 position{0.f};
    /// Window pixels where the press began.
    glm::vec2 pressPosition{0.f};
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    /// True for handlers whose own rectangle catches touches, with no image needed.
    virtual bool CatchesTouchesInRect() const { return false; }
};

}  // namespace engine
