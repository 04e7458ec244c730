#pragma once
// The car-rental shop's panel: one card per car with its speed bars, paging left and right, and
// a button that buys the car in view (labelled with its price) or selects an owned one
// ("Select"). Until the shop opens for business it reads "Coming soon" and sells nothing.
// Ownership is stored under the car's name; selecting a car does nothing yet but log a warning.
// While the panel counts as open the hunter neither moves nor aims. A scene-wide singleton.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/IShop.h"
#include "game/hunting/ShopPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CarProps;
class CarUIProps;

class RentalShop : public engine::Component, public IShop {
public:
    static void Reflect(auto& type) {
        type.Field("_commingSoon", &RentalShop::_commingSoon)
            .Field("_raycastTarget", &RentalShop::_raycastTarget)
            .Field("_shopPanel", &RentalShop::_shopPanel)
            .Field("_openEase", &RentalShop::_openEase)
            .Field("_closeEase", &RentalShop::_closeEase)
            .Field("_duration", &RentalShop::_duration)
            .Field("_current", &RentalShop::_current)
            .Field("_btn", &RentalShop::_btn)
            .Field("_text", &RentalShop::_text)
            .Field("_left", &RentalShop::_left)
            .Field("_right", &RentalShop::_right)
            .Field("_speedMultiplier", &RentalShop::_speedMultiplier)
            .Method("CloseShop", &RentalShop::CloseShop);
    }

    /// The scene's car-rental shop; searched for again when none is held or the held one was
    /// destroyed (none when the scene has no such shop).
    static RentalShop* Instance();

    /// Scales a car's speed into the fill of its bars; read by each card when it is created.
    float SpeedMultiplier() const { return _speedMultiplier; }
    /// The card in view.
    CarUIProps* Current() const { return _current.Get(); }

    /// Scales the panel in to its full size and shows the touch catcher; the hunter stops
    /// 0.15 s of real time later. Ignored while the panel is showing (opening, open or closing).
    void OpenShop() override;
    /// Scales the panel out; when that ends the panel hides, regains its full size and the
    /// hunter may move again. A pending stop of the hunter is called off. Ignored while the
    /// panel is hidden or already closing.
    void CloseShop() override;
    /// True from 0.15 s after opening until the closing tween has ended.
    bool IsInShop() const override { return _panel.IsInShop(); }
    /// Shows the next card; nothing at the end of the chain.
    void MoveRight() override;
    /// Shows the previous card; nothing at the start of the chain.
    void MoveLeft() override;
    /// Selects the car in view when owned, else buys and selects it when the money covers its
    /// price; otherwise nothing is bought. Then refreshes the button. It is reached through the
    /// button, which stays disabled while the shop reads "Coming soon".
    void Select() override;

    /// What selecting an owned car does: for now only the warning "Not implemented!".
    void SelectCar();
    /// The button and its label for the card in view: "Coming soon" (disabled) while the shop
    /// sells nothing, "Select" for an owned car, else the price (usable when the money covers it).
    void UpdateSelectButton();

    /// Disables the arrow of each missing neighbour and sets the buy / select button.
    void Start() override;
    /// Joins the shops that keep the hunter still while open.
    void Awake() override;

private:
    bool Owned(const CarProps& car) const;
    ShopPanel::Parts PanelParts() const;

    static engine::Ref<RentalShop> _instance;

    bool _commingSoon = true;
    engine::Ref<engine::Image> _raycastTarget;
    engine::Ref<engine::GameObject> _shopPanel;
    engine::Ease _openEase = engine::Ease::OutBack;
    engine::Ease _closeEase = engine::Ease::InBack;
    float _duration = 0.2f;
    engine::Ref<CarUIProps> _current;
    engine::Ref<engine::Button> _btn;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Button> _left;
    engine::Ref<engine::Button> _right;
    float _speedMultiplier = 0.5f;

    ShopPanel _panel{*this};
    engine::TweenHandle _priceCounter;
};

}  // namespace game
