/*
 * Queues device events as pointer and key changes, then replays them in order into the engine's
 * input. Handle decides on arrival which mouse or finger owns the pointer and which keys are down,
 * so ApplyTo forwards changes without checking them again.
 */
#include "engine/render/DeviceInput.h"

#include <algorithm>

namespace engine {

void DeviceInput::Handle(const DeviceEvent& e) {
    using Kind = DeviceEvent::Kind;
    switch (e.kind) {
        case Kind::MouseDown:
            // One press at a time: a second source is dropped here, and its later release fails
            // the matching test below.
            if (_primaryFinger || _mouseHeld) break;
            _mouseHeld = true;
            _pending.push_back({Change::Kind::Press, e.position});
            break;
        case Kind::MouseMove:
            if (_primaryFinger) break;
            _pending.push_back({Change::Kind::Move, e.position});
            break;
        case Kind::MouseUp:
            if (!_mouseHeld) break;
            _mouseHeld = false;
            // ReleasePointer takes no position, so a move goes first to make the release happen
            // where the button came up.
            _pending.push_back({Change::Kind::Move, e.position});
            _pending.push_back({Change::Kind::Release});
            break;
        case Kind::FingerDown:
            if (_primaryFinger || _mouseHeld) break;
            _primaryFinger = e.finger;
            _pending.push_back({Change::Kind::Press, e.position});
            break;
        case Kind::FingerMove:
            // An empty optional differs from every finger id, so this also drops moves when no
            // finger is primary.
            if (_primaryFinger != e.finger) break;
            _pending.push_back({Change::Kind::Move, e.position});
            break;
        case Kind::FingerUp:
            if (_primaryFinger != e.finger) break;
            // Fingers still down do not take over; the next FingerDown becomes primary.
            _primaryFinger.reset();
            _pending.push_back({Change::Kind::Move, e.position});
            _pending.push_back({Change::Kind::Release});
            break;
        case Kind::KeyDown:
            if (e.key == Key::Unknown) break;
            // A repeated KeyDown is queued again but listed once, so losing the focus queues a
            // single KeyUp for the key.
            if (std::find(_heldKeys.begin(), _heldKeys.end(), e.key) == _heldKeys.end())
                _heldKeys.push_back(e.key);
            _pending.push_back({Change::Kind::KeyDown, {}, e.key});
            break;
        case Kind::KeyUp:
            if (e.key == Key::Unknown) break;
            std::erase(_heldKeys, e.key);
            _pending.push_back({Change::Kind::KeyUp, {}, e.key});
            break;
        case Kind::FocusLost:
            // This must read the held state before the lines below clear it.
            if (_mouseHeld || _primaryFinger) _pending.push_back({Change::Kind::Release});
            _mouseHeld = false;
            _primaryFinger.reset();
            for (Key key : _heldKeys)
                _pending.push_back({Change::Kind::KeyUp, {}, key});
            _heldKeys.clear();
            break;
    }
}

void DeviceInput::ApplyTo(Input& input) {
    for (const Change& c : _pending) {
        switch (c.kind) {
            case Change::Kind::Press:
                input.PressPointer(c.position);
                break;
            case Change::Kind::Move:
                input.MovePointer(c.position);
                break;
            case Change::Kind::Release:
                input.ReleasePointer();
                break;
            case Change::Kind::KeyDown:
                input.PressKey(c.key);
                break;
            case Change::Kind::KeyUp:
                input.ReleaseKey(c.key);
                break;
        }
    }
    _pending.clear();
}

// Drops queued changes and held state without queuing any releases, unlike FocusLost.
void DeviceInput::Reset() {
    _pending.clear();
    _primaryFinger.reset();
    _mouseHeld = false;
    _heldKeys.clear();
}

}  // namespace engine
