/*
 * Turns pointer and key events into state that lasts, such as held, and flags that last one frame,
 * such as pressed. The feeding methods raise a flag only when the held state really changes, and
 * BeginFrame lowers the flags, so it must run before the new frame's events are fed in.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Finite.h"

namespace engine {
namespace {

// Indexed by Key, so the order must follow the enum; the assertion below checks only the count.
constexpr std::string_view kKeyNames[] = {"unknown", "up",    "down",   "left",   "right", "w",  "a", "s",
                                          "d",       "space", "return", "escape", "tab",   "f1", "f2"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));

}  // namespace

Key KeyFromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "enter") lower = "return";
    if (lower == "esc") lower = "escape";
    for (size_t i = 1; i < std::size(kKeyNames); ++i)
        if (kKeyNames[i] == lower) return static_cast<Key>(i);
    return Key::Unknown;
}

std::string_view KeyName(Key key) {
    return kKeyNames[static_cast<size_t>(key)];
}

void Input::BeginFrame() {
    _pointerDown = false;
    _pointerUp = false;
    _pressed.fill(false);
}

glm::vec2 Input::KeyboardAxes() const {
    glm::vec2 axes(0.f);
    // Opposite keys cancel out, and Up with W still counts as 1.
    if (KeyHeld(Key::Up) || KeyHeld(Key::W)) axes.y += 1.f;
    if (KeyHeld(Key::Down) || KeyHeld(Key::S)) axes.y -= 1.f;
    if (KeyHeld(Key::Right) || KeyHeld(Key::D)) axes.x += 1.f;
    if (KeyHeld(Key::Left) || KeyHeld(Key::A)) axes.x -= 1.f;
    const float length = std::sqrt(axes.x * axes.x + axes.y * axes.y);
    // Up and Right give (1, 1) of length 1.41, scaled to about (0.71, 0.71).
    return length > 1.f ? axes / length : axes;
}

void Input::PressPointer(glm::vec2 position) {
    MovePointer(position);
    // A repeated press while held moves the pointer but is not a new press.
    if (!_pointerHeld) _pointerDown = true;
    _pointerHeld = true;
}

void Input::MovePointer(glm::vec2 position) {
    // A back end's NaN leaves the pointer where it was; a far position is pinned at the limit.
    if (IsFinite(position)) _pointerPosition = ClampCoordinates(position);
}

void Input::ReleasePointer() {
    // The down flag stays set, so a press and release within one frame are both seen.
    if (_pointerHeld) _pointerUp = true;
    _pointerHeld = false;
}

void Input::PressKey(Key key) {
    if (key == Key::Unknown) return;
    // Key repeat from a back end does not count as another press.
    if (!_held[Index(key)]) _pressed[Index(key)] = true;
    _held[Index(key)] = true;
}

void Input::ReleaseKey(Key key) {
    // Leaves _pressed alone, so a key tapped within one frame still reads as pressed until
    // BeginFrame.
    _held[Index(key)] = false;
}

}  // namespace engine
