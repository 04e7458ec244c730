#include "game/hunting/RifleShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/IHud.h"
#include "game/core/SavedData.h"
#include "game/core/SceneSingleton.h"
#include "game/core/Shops.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleUiProps.h"

namespace game {
namespace {

/// The rifle a page shows; a page without one is a missing reference.
const RifleProperties& PageRifle(const RifleUiProps& page) {
    if (!page.Properties()) throw engine::NullReferenceError();
    return *page.Properties();
}

}  // namespace

engine::Ref<RifleShop> RifleShop::_instance;

RifleShop* RifleShop::Instance() {
    return FindSceneSingleton(_instance);
}

bool RifleShop::Owned(const RifleProperties& rifle) const {
    return engine::Preferences::Of(GetWorld()).GetInt(rifle.RifleName(), 0) == 1;
}

void RifleShop::Awake() {
    RegisterShop(*this, GetWorld());
}

void RifleShop::Start() {
    engine::PreferenceStore& store = engine::Preferences::Of(GetWorld());
    if (!_default) throw engine::NullReferenceError();
    if (!store.HasKey(_default->RifleName())) store.SetInt(_default->RifleName(), 1);
    if (!_current->Previous()) _left->SetInteractable(false);
    if (!_current->Next()) _right->SetInteractable(false);
    UpdateSelectButton();
}

void RifleShop::UpdateSelectButton() {
    const RifleProperties& rifle = PageRifle(*_current);
    // A price roll started for another page in this frame would otherwise land on this label.
    _priceCounter.Kill();
    if (_missingText) _missingText->SetText("");
    const Rifle* equipped = Required(AimingController::Instance()).CurrentRifle();
    if (equipped && equipped->Properties() && equipped->Properties()->RifleType() == rifle.RifleType()) {
        _text->SetText("Selected");
        _btn->SetInteractable(false);
        return;
    }
    if (Owned(rifle)) {
        _text->SetText("Select");
        _btn->SetInteractable(true);
        return;
    }
    _priceCounter = engine::TweenCounter(*_text, 0, rifle.Price(), 0.f);
    const int money = SavedData().Money();
    _btn->SetInteractable(money >= rifle.Price());
    if (_missingText && money < rifle.Price())
        _missingText->SetText("Need " + engine::FormatThousands(rifle.Price() - money) + " more");
}

ShopPanel::Parts RifleShop::PanelParts() const {
    return {_shopPanel, _raycastTarget, _openEase, _closeEase, _duration};
}

void RifleShop::OpenShop() {
    if (_panel.Open(PanelParts())) UpdateSelectButton();
}

void RifleShop::CloseShop() {
    _panel.Close(PanelParts());
}

void RifleShop::MoveRight() {
    if (!ShopPanel::TurnTo(_current, _current->Next())) return;
    UpdateSelectButton();
    _left->SetInteractable(true);
    _right->SetInteractable(_current->Next() != nullptr);
}

void RifleShop::MoveLeft() {
    if (!ShopPanel::TurnTo(_current, _current->Previous())) return;
    UpdateSelectButton();
    _right->SetInteractable(true);
    _left->SetInteractable(_current->Previous() != nullptr);
}

void RifleShop::Select() {
    const RifleProperties& rifle = PageRifle(*_current);
    if (Owned(rifle)) {
        SelectRifle();
    } else if (SavedData().Money() >= rifle.Price()) {
        IHud& ui = Required(IHud::Instance());
        ui.ChangeMoneyCount(-rifle.Price(), 1.f);
        ui.MoneyFeedback(static_cast<float>(-rifle.Price()), "");
        engine::Preferences::Of(GetWorld()).SetInt(rifle.RifleName(), 1);
        SelectRifle();
    }
    UpdateSelectButton();
}

void RifleShop::SelectRifle() {
    RifleChanged.Invoke(PageRifle(*_current).RifleType());
    RiflePropertiesChanged.Invoke();
    UpdateSelectButton();
}

}  // namespace game
