/*
 * Runs a shop panel's opening and closing as tweens over shared state. `_showing` spans the whole
 * cycle and blocks reopening, while `_isInShop` is set by a delayed call and cleared once closing
 * completes.
 */
#include "game/hunting/ShopPanel.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"

namespace game {

void ShopPanel::ShowTouchCatcher(engine::Image& touchCatcher, bool shown) {
    touchCatcher.SetEnabled(shown);
    touchCatcher.SetRaycastTarget(shown);
}

bool ShopPanel::Open(const Parts& parts) {
    if (_showing) return false;
    engine::Transform& panel = parts.panel->GetTransform();
    // Must be read before the scale is zeroed below, or the panel would grow to nothing.
    if (!_fullScale) _fullScale = panel.LocalScale();
    _showing = true;
    panel.SetLocalScale(glm::vec3(0.f));
    parts.panel->SetActive(true);
    ShowTouchCatcher(*parts.touchCatcher, true);
    engine::TweenSystem& tweens = engine::Tweens(_owner.GetWorld());
    _openTween = tweens.Scale(panel, *_fullScale, parts.duration);
    _openTween.SetEase(parts.openEase);
    _inShopCall = tweens.DelayedCall(
        _owner, 0.15f, [this] { _isInShop = true; }, true);
    return true;
}

void ShopPanel::Close(const Parts& parts) {
    if (!_showing || _closeTween.IsActive()) return;
    // Closing before the hunter was stopped: he must not be stopped after the panel is gone.
    _inShopCall.Kill();
    // Stopped so that two tweens do not drive the same scale.
    _openTween.Kill();
    _closeTween =
        engine::Tweens(_owner.GetWorld()).Scale(parts.panel->GetTransform(), glm::vec3(0.f), parts.duration);
    // The parts are captured by value because the caller's copy may be gone when the tween ends.
    _closeTween.SetEase(parts.closeEase).OnComplete([this, parts] {
        parts.panel->SetActive(false);
        parts.panel->GetTransform().SetLocalScale(*_fullScale);
        ShowTouchCatcher(*parts.touchCatcher, false);
        _isInShop = false;
        _showing = false;
    });
}

}  // namespace game
