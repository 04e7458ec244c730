#pragma once
// The entrance the win and lose screens share: the banner stands flat and the title collapsed
// at once; after 0.3 s of game time the banner unfolds, then the title grows past its size and
// from then on pulses between 1.2 and 1 until the screen goes away. The intro also keeps the
// screen's other entrance tweens, so that hiding the screen stops all of them together.
#include <vector>

#include "engine/tween/TweenHandle.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace game {

class ResultScreenIntro {
public:
    /// Puts the banner and title in their first pose and starts their sequence for `screen`
    /// (stop an earlier entrance first).
    void Play(engine::Component& screen, engine::Transform& banner, engine::Transform& title);
    /// Adds one of the screen's own entrance tweens to those that Stop ends.
    void Keep(engine::TweenHandle tween);
    /// Ends every tween and delayed call of the entrance where it is.
    void Stop();

private:
    std::vector<engine::TweenHandle> _tweens;
};

}  // namespace game
