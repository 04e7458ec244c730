#pragma once
// Binds the clicks of the button on its object to one operation of a shop's panel (close, page
// right, page left, buy / equip): the scene's wiring of a panel's buttons.
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace game {

class IShop;

enum class ShopAction { CloseShop, MoveRight, MoveLeft, Select };

class ShopButton : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_shop", &ShopButton::_shop).Field("_action", &ShopButton::_action);
    }

    /// The shop whose panel the button works; none when unset or destroyed.
    IShop* Shop() const { return _shop.Get(); }
    /// The panel operation a click runs.
    ShopAction Action() const { return _action; }

    /// Listens to the button on this object.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    engine::Ref<IShop> _shop;
    ShopAction _action = ShopAction::Select;
    engine::Ref<engine::Button> _button;
    engine::Event<>::HandlerId _clickHandler = 0;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::ShopAction, "CloseShop", "MoveRight", "MoveLeft", "Select");
