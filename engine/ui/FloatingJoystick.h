#pragma once
// An on-screen joystick whose rectangle is the area that catches touches. A press inside it
// shows the background (a child rectangle) centred under the finger, moved in from the area's
// edges by the least that shows it whole; dragging moves the handle (a child of the background)
// up to the background's radius times the handle range, and the two axes read the deflection
// from where the finger came down, −1..1 each, the vector never longer than 1. A snapped axis
// reads −1, 0 or 1 (0 while the stick points within 22.5° of the other axis), so snapping
// both gives eight directions. Releasing hides the background and zeroes the axes.
//
// Without a touch, the keyboard's direction keys and a joystick held by the input script drive
// the same axes (the script first); the UI system feeds them each frame.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Input;

class FloatingJoystick : public Component, public PointerHandler {
public:
    static void Reflect(auto& type) {
        type.Field("_background", &FloatingJoystick::_background)
            .Field("_handle", &FloatingJoystick::_handle)
            .Field("_handleRange", &FloatingJoystick::_handleRange)
            .Field("_deadZone", &FloatingJoystick::_deadZone)
            .Field("_snapX", &FloatingJoystick::_snapX)
            .Field("_snapY", &FloatingJoystick::_snapY);
    }

    float Horizontal() const { return _axes.x; }
    float Vertical() const { return _axes.y; }
    glm::vec2 Direction() const { return _axes; }
    /// From the moment a finger (or a direction key, or the script) holds the stick until it
    /// lets go, deflected or not.
    bool IsPressed() const { return _pressed; }

    bool SnapX() const { return _snapX; }
    void SetSnapX(bool snap) { _snapX = snap; }
    bool SnapY() const { return _snapY; }
    void SetSnapY(bool snap) { _snapY = snap; }
    /// The handle's reach as a fraction of the background's half size.
    float HandleRange() const { return _handleRange; }
    void SetHandleRange(float range) { _handleRange = range; }
    /// Deflections shorter than this (a fraction of the reach) read as zero.
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float deadZone) { _deadZone = deadZone; }
    RectTransform* Background() const { return _background.Get(); }
    void SetBackground(RectTransform* background) { _background = background; }
    RectTransform* Handle() const { return _handle.Get(); }
    void SetHandle(RectTransform* handle) { _handle = handle; }

    /// Once per frame, after the pointer events: without a touch on the stick, takes the
    /// script's held joystick, else the direction keys; shows the background while touched.
    void ApplyHeldInput(const Input& input);

    void Start() override;
    /// Also tell the world's UI system, which feeds the live joysticks each frame.
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    bool CatchesTouchesInRect() const override { return true; }

private:
    /// Sets the axes from a deflection measured in reach units (length 1 = full).
    void SetDeflection(glm::vec2 deflection);
    void Release();
    /// `anchored` moved in by the least that keeps the background wholly inside this area (a
    /// press near a corner shows the whole ring).
    glm::vec2 KeptInsideArea(const RectTransform& background, glm::vec2 anchored) const;
    /// Objects are shown and hidden only from the input phase, never inside a hook.
    void ShowBackground(bool shown);

    Ref<RectTransform> _background;
    Ref<RectTransform> _handle;
    float _handleRange = 1.f;
    float _deadZone = 0.f;
    bool _snapX = false;
    bool _snapY = false;

    glm::vec2 _axes{0.f};
    bool _pressed = false;
    bool _touched = false;
};

}  // namespace engine
