#include "game/territory/RentalShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/SavedData.h"
#include "game/core/SceneSingleton.h"
#include "game/core/Shops.h"
#include "game/territory/CarUIProps.h"
#include "game/territory/UIManager.h"

namespace game {
namespace {

/// The car a card shows; a card without one is a missing reference.
const CarProps& CardCar(const CarUIProps& card) {
    if (!card.Properties()) throw engine::NullReferenceError();
    return *card.Properties();
}

}  // namespace

engine::Ref<RentalShop> RentalShop::_instance;

RentalShop* RentalShop::Instance() {
    return FindSceneSingleton(_instance);
}

bool RentalShop::Owned(const CarProps& car) const {
    return engine::Preferences::Of(GetWorld()).GetInt(car.CarName(), 0) == 1;
}

void RentalShop::Awake() {
    RegisterShop(*this, GetWorld());
}

void RentalShop::Start() {
    if (!_current->Previous()) _left->SetInteractable(false);
    if (!_current->Next()) _right->SetInteractable(false);
    UpdateSelectButton();
}

void RentalShop::UpdateSelectButton() {
    // A price roll started for another card in this frame would otherwise land on this label.
    _priceCounter.Kill();
    if (_commingSoon) {
        _text->SetText("Coming soon");
        _btn->SetInteractable(false);
        return;
    }
    const CarProps& car = CardCar(*_current);
    if (Owned(car)) {
        _text->SetText("Select");
        _btn->SetInteractable(true);
        return;
    }
    _priceCounter = engine::TweenCounter(*_text, 0, car.Price(), 0.f);
    _btn->SetInteractable(SavedData().Money() >= car.Price());
}

void RentalShop::MoveRight() {
    if (!ShopPanel::TurnTo(_current, _current->Next())) return;
    UpdateSelectButton();
    _left->SetInteractable(true);
    _right->SetInteractable(_current->Next() != nullptr);
}

void RentalShop::MoveLeft() {
    if (!ShopPanel::TurnTo(_current, _current->Previous())) return;
    UpdateSelectButton();
    _right->SetInteractable(true);
    _left->SetInteractable(_current->Previous() != nullptr);
}

void RentalShop::Select() {
    const CarProps& car = CardCar(*_current);
    if (Owned(car)) {
        SelectCar();
    } else if (SavedData().Money() >= car.Price()) {
        UIManager& ui = Required(UIManager::Instance());
        ui.ChangeMoneyCount(-car.Price(), 1.f);
        ui.MoneyFeedback(static_cast<float>(-car.Price()), "");
        engine::Preferences::Of(GetWorld()).SetInt(car.CarName(), 1);
        SelectCar();
    }
    UpdateSelectButton();
}

void RentalShop::SelectCar() {
    engine::Log::Warning("Not implemented!");
}

ShopPanel::Parts RentalShop::PanelParts() const {
    return {_shopPanel, _raycastTarget, _openEase, _closeEase, _duration};
}

void RentalShop::OpenShop() {
    _panel.Open(PanelParts());
}

void RentalShop::CloseShop() {
    _panel.Close(PanelParts());
}

}  // namespace game
