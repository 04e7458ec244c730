#pragma once
// The rifle shop's scene-wide side that the hunter's movement, aiming, camera and range circle
// depend on: whether its panel is open, opening and closing the panel, and the two events
// raised when a rifle is equipped. Pages, buying and equipping come with the shop's panel logic.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "game/hunting/RifleType.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class RifleShop : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_raycastTarget", &RifleShop::_raycastTarget)
            .Field("_shopPanel", &RifleShop::_shopPanel)
            .Field("_openEase", &RifleShop::_openEase)
            .Field("_closeEase", &RifleShop::_closeEase)
            .Field("_duration", &RifleShop::_duration);
    }

    /// The scene's rifle shop; searched for again when none is held or the held one was
    /// destroyed (none when the scene has no shop).
    static RifleShop* Instance();

    /// True from 0.15 s after opening until the closing tween has ended.
    bool IsInShop() const { return _isInShop; }
    /// Scales the panel in and shows the touch catcher; the hunter stops 0.15 s later.
    void OpenShop();
    /// Scales the panel out; when that ends the panel hides and the hunter may move again.
    void CloseShop();

    /// Raised first when a rifle is equipped, with its type.
    engine::Event<RifleType> RifleChanged;
    /// Raised second, once the equipped rifle is current.
    engine::Event<> RiflePropertiesChanged;

private:
    static engine::Ref<RifleShop> _instance;

    engine::Ref<engine::Image> _raycastTarget;
    engine::Ref<engine::GameObject> _shopPanel;
    engine::Ease _openEase = engine::Ease::OutBack;
    engine::Ease _closeEase = engine::Ease::InBack;
    float _duration = 0.2f;
    bool _isInShop = false;
};

}  // namespace game
