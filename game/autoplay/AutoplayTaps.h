#pragma once
// The autoplay bot's finger on the interface: taps a button through the pointer input at the
// centre of its window rectangle (pressed on one frame, released on the next, as a quick tap),
// one tap at a time with a pause after each for the interface to answer.
#include <glm/vec2.hpp>

namespace engine {
class Button;
class Input;
}  // namespace engine

namespace game {

class AutoplayTaps {
public:
    /// Feeds this frame's part of the tap under way: the release on the frame after the press.
    void Feed(engine::Input& input, double now);
    /// Presses the button's centre now; false (and nothing pressed) while a tap is under way or
    /// settling.
    bool Tap(engine::Input& input, const engine::Button& button, double now);
    /// A tap is under way, or ended less than the settling pause ago.
    bool Busy(double now) const;
    /// Taps made since the start.
    int Count() const { return _count; }

private:
    bool _pressed = false;
    double _settledAt = 0.0;
    int _count = 0;
};

}  // namespace game
