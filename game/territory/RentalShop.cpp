/*
 * Keeps the buy or select button in step with the car card in view and hands paging, purchase and
 * panel motion to helpers the shops share. Start, each page turn and Select end in
 * UpdateSelectButton, which reads ownership from the preferences and money from the saved data
 * afresh.
 */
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
#include "game/hunting/ShopPages.h"
#include "game/territory/CarUIProps.h"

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
    // The car's name is the saved key, so renaming a car makes its owners buy it again.
    return IsOwned(engine::Preferences::Of(GetWorld()), car.CarName());
}

void RentalShop::Awake() {
    RegisterShop(*this, GetWorld());
}

void RentalShop::Start() {
    DisableMissingArrows(_current->Previous() != nullptr, _current->Next() != nullptr, _left, _right);
    UpdateSelectButton();
}

void RentalShop::UpdateSelectButton() {
    // A price roll started for another card in this frame would otherwise land on this label.
    _priceCounter.Kill();
    // Returns before the card is read, so a card without car properties does not throw here while
    // the shop is not yet selling.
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
    // Money equal to the price is enough: with a price of 100, 100 enables the button and 99 does
    // not.
    _btn->SetInteractable(SavedData().Money() >= car.Price());
}

void RentalShop::MoveRight() {
    TurnPage(_current, PageDirection::Next, _left, _right, [this] { UpdateSelectButton(); });
}

void RentalShop::MoveLeft() {
    TurnPage(_current, PageDirection::Previous, _left, _right, [this] { UpdateSelectButton(); });
}

void RentalShop::Select() {
    const CarProps& car = CardCar(*_current);
    BuyThenSelect(engine::Preferences::Of(GetWorld()), {car.CarName(), car.Price()}, SavedData().Money(),
                  PayFromTheHud, [this] { SelectCar(); });
    // A car just bought must change its label from the price to "Select".
    UpdateSelectButton();
}

void RentalShop::SelectCar() {
    engine::Log::Warning("Not implemented!");
}

ShopPanel::Parts RentalShop::PanelParts() const {
    // The order must follow the members of ShopPanel::Parts; the two eases share a type, so
    // swapping them would still compile.
    return {_shopPanel, _raycastTarget, _openEase, _closeEase, _duration};
}

void RentalShop::OpenShop() {
    _panel.Open(PanelParts());
}

void RentalShop::CloseShop() {
    _panel.Close(PanelParts());
}

}  // namespace game
