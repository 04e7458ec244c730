#pragma once
// Turns the window's mouse, touch and keyboard events into the engine's input: the primary
// pointer is the left mouse button or the first finger down (until it lifts; other fingers
// are ignored, and so is the mouse while a finger is down and the other way round). Events
// arrive between frames and are applied in the next frame's input phase, after the frame has
// cleared the previous one's flags. Losing the focus lets go of everything held.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Input.h"

namespace engine {

struct DeviceEvent {
    enum class Kind {
        MouseDown,
        MouseMove,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        KeyDown,
        KeyUp,
        FocusLost
    };
    Kind kind = Kind::MouseMove;
    /// Window pixels from the top-left corner (mouse and fingers).
    glm::vec2 position{0.f};
    int64_t finger = 0;
    Key key = Key::Unknown;
};

class DeviceInput {
public:
    void Handle(const DeviceEvent& event);
    /// Feeds everything handled since the last call into `input`, in order.
    void ApplyTo(Input& input);
    void Reset();

private:
    struct Change {
        enum class Kind { Press, Move, Release, KeyDown, KeyUp } kind;
        glm::vec2 position{0.f};
        Key key = Key::Unknown;
    };

    std::vector<Change> _pending;
    std::optional<int64_t> _primaryFinger;
    bool _mouseHeld = false;
    std::vector<Key> _heldKeys;
};

}  // namespace engine
