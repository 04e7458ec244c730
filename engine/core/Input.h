#pragma once
// Input of one frame in the engine's own terms: the primary pointer (left mouse button or first
// touch), keys, and an optional joystick held by a script or the keyboard. Platform back ends
// and the input script feed it; game code reads it.
#include <array>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {

enum class Key { Unknown, Up, Down, Left, Right, W, A, S, D, Space, Return, Escape, Tab, F1, F2, Count };

/// "up", "w", "escape", ... (case-insensitive); Key::Unknown when not a key name.
Key KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

class Input {
public:
    /// Called at the start of every frame: clears the this-frame flags.
    void BeginFrame();

    bool PointerDown() const { return _pointerDown; }
    bool PointerHeld() const { return _pointerHeld; }
    bool PointerUp() const { return _pointerUp; }
    /// Pixels from the window's top-left corner.
    glm::vec2 PointerPosition() const { return _pointerPosition; }

    bool KeyPressed(Key key) const { return _pressed[Index(key)]; }
    bool KeyHeld(Key key) const { return _held[Index(key)]; }

    /// The joystick axes held by a script or the keyboard, if any this frame.
    const std::optional<glm::vec2>& HeldJoystick() const { return _heldJoystick; }
    /// The keyboard's direction keys as joystick axes (diagonals normalised); zero when none.
    glm::vec2 KeyboardAxes() const;

    // Feeding, by back ends. Pointer positions are kept finite and within ±kCoordinateLimit.
    void PressPointer(glm::vec2 position);
    void MovePointer(glm::vec2 position);
    void ReleasePointer();
    void PressKey(Key key);
    void ReleaseKey(Key key);
    void HoldJoystick(std::optional<glm::vec2> axes) { _heldJoystick = axes; }

private:
    static size_t Index(Key key) { return static_cast<size_t>(key); }

    bool _pointerDown = false;
    bool _pointerHeld = false;
    bool _pointerUp = false;
    glm::vec2 _pointerPosition{0.f};
    std::array<bool, static_cast<size_t>(Key::Count)> _pressed{};
    std::array<bool, static_cast<size_t>(Key::Count)> _held{};
    std::optional<glm::vec2> _heldJoystick;
};

}  // namespace engine
