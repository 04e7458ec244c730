#pragma once
// The rifle shop's panel: one page per rifle with its stat bars, paging left and right, and a
// button that buys the rifle in view (labelled with its price), equips an owned one ("Select")
// or shows the equipped one ("Selected"). Ownership is stored under the rifle's name; the
// default rifle is owned from the first run. Equipping raises RifleChanged and then
// RiflePropertiesChanged, to which the aiming controller, the camera and the range circle
// respond. While the panel counts as open the hunter neither moves nor aims. A scene-wide
// singleton.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/IShop.h"
#include "game/hunting/RifleProperties.h"
#include "game/hunting/RifleType.h"
#include "game/hunting/ShopPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class RifleUiProps;

class RifleShop : public engine::Component, public IShop {
public:
    static void Reflect(auto& type) {
        type.Field("_raycastTarget", &RifleShop::_raycastTarget)
            .Field("_shopPanel", &RifleShop::_shopPanel)
            .Field("_openEase", &RifleShop::_openEase)
            .Field("_closeEase", &RifleShop::_closeEase)
            .Field("_duration", &RifleShop::_duration)
            .Field("_default", &RifleShop::_default)
            .Field("_aimTimeMultiplier", &RifleShop::_aimTimeMultiplier)
            .Field("_rangeMultiplier", &RifleShop::_rangeMultiplier)
            .Field("_damageMultiplier", &RifleShop::_damageMultiplier)
            .Field("_current", &RifleShop::_current)
            .Field("_btn", &RifleShop::_btn)
            .Field("_text", &RifleShop::_text)
            .Field("_missingText", &RifleShop::_missingText)
            .Field("_left", &RifleShop::_left)
            .Field("_right", &RifleShop::_right)
            .Method("CloseShop", &RifleShop::CloseShop);
    }

    /// The scene's rifle shop; searched for again when none is held or the held one was
    /// destroyed (none when the scene has no shop).
    static RifleShop* Instance();

    /// Stat bar scales, read by each page when it is created.
    float AimTimeMultiplier() const { return _aimTimeMultiplier; }
    float RangeMultiplier() const { return _rangeMultiplier; }
    float DamageMultiplier() const { return _damageMultiplier; }
    /// The page in view.
    RifleUiProps* Current() const { return _current.Get(); }

    /// Scales the panel in to its full size and shows the touch catcher; the hunter stops
    /// 0.15 s of real time later. Ignored while the panel is showing (opening, open or closing).
    void OpenShop() override;
    /// Scales the panel out; when that ends the panel hides, regains its full size and the
    /// hunter may move again. A pending stop of the hunter is called off. Ignored while the
    /// panel is hidden or already closing.
    void CloseShop() override;
    /// True from 0.15 s after opening until the closing tween has ended.
    bool IsInShop() const override { return _panel.IsInShop(); }
    /// Shows the next page; nothing at the end of the chain.
    void MoveRight() override;
    /// Shows the previous page; nothing at the start of the chain.
    void MoveLeft() override;
    /// Equips the rifle in view when owned, else buys and equips it when the money covers
    /// its price; otherwise nothing is bought.
    void Select() override;

    /// Stores the default rifle as owned on the first run, sets the paging buttons and the
    /// buy / equip button.
    void Start() override;
    /// Joins the shops that keep the hunter still while open.
    void Awake() override;

    /// Raised first when a rifle is equipped, with its type.
    engine::Event<RifleType> RifleChanged;
    /// Raised second, once the equipped rifle is current.
    engine::Event<> RiflePropertiesChanged;

private:
    /// The button and its label for the page in view: "Selected" for the equipped rifle,
    /// "Select" for an owned one, else the price (the button usable when the money covers it).
    void UpdateSelectButton();
    /// Raises both events for the page's rifle, then refreshes the button.
    void SelectRifle();
    bool Owned(const RifleProperties& rifle) const;
    ShopPanel::Parts PanelParts() const;

    static engine::Ref<RifleShop> _instance;

    engine::Ref<engine::Image> _raycastTarget;
    engine::Ref<engine::GameObject> _shopPanel;
    engine::Ease _openEase = engine::Ease::OutBack;
    engine::Ease _closeEase = engine::Ease::InBack;
    float _duration = 0.2f;
    std::shared_ptr<RifleProperties> _default;
    float _aimTimeMultiplier = 0.5f;
    float _rangeMultiplier = 0.5f;
    float _damageMultiplier = 0.5f;
    engine::Ref<RifleUiProps> _current;
    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::Text> _text;
    // Under the buy button: how much money a rifle the player cannot pay for still needs.
    engine::Ref<engine::Text> _missingText;
    engine::Ref<engine::Button> _left;
    engine::Ref<engine::Button> _right;

    ShopPanel _panel{*this};
    engine::TweenHandle _priceCounter;
};

}  // namespace game
