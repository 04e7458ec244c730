#pragma once
// The panel a shop shows itself in, shared by the shops: opening grows the panel from nothing to
// its full size with the touch catcher shown, and the shop counts as open 0.15 s of real time
// later; closing shrinks it away, then hides it, restores its full size and hides the catcher.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Component;
class Image;
}  // namespace engine

namespace game {

class ShopPanel {
public:
    /// The panel, its touch catcher and the tweens' timing, as the owning shop's fields hold them.
    struct Parts {
        engine::Ref<engine::GameObject> panel;
        engine::Ref<engine::Image> touchCatcher;
        engine::Ease openEase;
        engine::Ease closeEase;
        float duration;
    };

    /// A panel of `owner`, whose destruction calls off a pending "in shop".
    explicit ShopPanel(engine::Component& owner) : _owner(owner) {}

    /// Scales the panel in and shows the touch catcher; false (nothing done) while the panel is
    /// showing (opening, open or closing).
    bool Open(const Parts& parts);
    /// Scales the panel out, calling off a pending "in shop"; ignored while the panel is hidden
    /// or already closing.
    void Close(const Parts& parts);
    /// True from 0.15 s after opening until the closing tween has ended.
    bool IsInShop() const { return _isInShop; }

private:
    static void ShowTouchCatcher(engine::Image& touchCatcher, bool shown);

    engine::Component& _owner;
    bool _isInShop = false;
    // The panel's size when open, taken once before the first opening, so that an opening or
    // closing that interrupts the other never makes a half-grown size the new full one.
    std::optional<glm::vec3> _fullScale;
    // From Open until the closing tween has ended.
    bool _showing = false;
    engine::TweenHandle _openTween;
    engine::TweenHandle _closeTween;
    engine::TweenHandle _inShopCall;
};

}  // namespace game
