/*
 * Forwards button clicks to the one shop operation chosen in the scene. Awake subscribes and keeps
 * the handler's id, which OnDestroy uses to unsubscribe.
 */
#include "game/hunting/ShopButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/IShop.h"

namespace game {

void ShopButton::Awake() {
    _button = GetComponent<engine::Button>();
    if (!_button) {
        engine::Log::Warning("ShopButton on '" + GetGameObject().Name() + "' has no Button to listen to");
        return;
    }
    _clickHandler = _button->OnClick().Add([this] { OnClick(); });
}

void ShopButton::OnDestroy() {
    // The button is empty when Awake found none, and may be destroyed before this component.
    if (engine::Button* button = _button.Get()) button->OnClick().Remove(_clickHandler);
}

void ShopButton::OnClick() {
    // Looked up at click time, so the shop must be set by then.
    IShop& shop = *_shop;
    switch (_action) {
        case ShopAction::CloseShop:
            shop.CloseShop();
            break;
        case ShopAction::MoveRight:
            shop.MoveRight();
            break;
        case ShopAction::MoveLeft:
            shop.MoveLeft();
            break;
        case ShopAction::Select:
            shop.Select();
            break;
    }
}

}  // namespace game
