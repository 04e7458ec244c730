#include "game/hunting/RifleShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "game/territory/SceneSingleton.h"

namespace game {

engine::Ref<RifleShop> RifleShop::_instance;

RifleShop* RifleShop::Instance() {
    return FindSceneSingleton(_instance);
}

void RifleShop::OpenShop() {
    engine::Transform& panel = _shopPanel->GetTransform();
    const glm::vec3 end = panel.LocalScale();
    panel.SetLocalScale(glm::vec3(0.f));
    _shopPanel->SetActive(true);
    if (_raycastTarget) {
        _raycastTarget->SetEnabled(true);
        _raycastTarget->SetRaycastTarget(true);
    }
    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    tweens.Scale(panel, end, _duration).SetEase(_openEase);
    tweens.DelayedCall(
        *this, 0.15f, [this] { _isInShop = true; }, true);
}

void RifleShop::CloseShop() {
    engine::Transform& panel = _shopPanel->GetTransform();
    const glm::vec3 start = panel.LocalScale();
    engine::Tweens(GetWorld())
        .Scale(panel, glm::vec3(0.f), _duration)
        .SetEase(_closeEase)
        .OnComplete([this, start] {
            _shopPanel->SetActive(false);
            _shopPanel->GetTransform().SetLocalScale(start);
            if (_raycastTarget) {
                _raycastTarget->SetEnabled(false);
                _raycastTarget->SetRaycastTarget(false);
            }
            _isInShop = false;
        });
}

}  // namespace game
