/*
 * Drives the rifle shop by combining the shared panel, paging and purchase helpers with the state
 * of the page in view. Opening, turning a page and selecting lead to UpdateSelectButton, which
 * works out the label and button state afresh from the equipped rifle, the stored ownership and
 * the saved money. SelectRifle equips nothing itself: it raises events for listeners to act on,
 * then reads the result back through the AimingController.
 */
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
#include "game/hunting/ShopPages.h"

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
    return IsOwned(engine::Preferences::Of(GetWorld()), rifle.RifleName());
}

void RifleShop::Awake() {
    RegisterShop(*this, GetWorld());
}

void RifleShop::Start() {
    engine::PreferenceStore& store = engine::Preferences::Of(GetWorld());
    if (!_default) throw engine::NullReferenceError();
    // A key that already exists keeps its value, so later runs do not rewrite the ownership.
    if (!store.HasKey(_default->RifleName())) store.SetInt(_default->RifleName(), 1);
    DisableMissingArrows(_current->Previous() != nullptr, _current->Next() != nullptr, _left, _right);
    UpdateSelectButton();
}

void RifleShop::UpdateSelectButton() {
    const RifleProperties& rifle = PageRifle(*_current);
    // A price roll started for another page in this frame would otherwise land on this label.
    _priceCounter.Kill();
    // Cleared before the early returns, so that a shortfall shown for another page does not linger
    // under an equipped or owned rifle.
    if (_missingText) _missingText->SetText("");
    const Rifle* equipped = Required(AimingController::Instance()).CurrentRifle();
    // The equipped rifle is matched by type, not by name, and tested before ownership so that
    // "Selected" wins over "Select".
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
    // Money equal to the price is enough. With a price of 500 and 320 saved, the button is
    // disabled and the shortfall is 180.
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
    TurnPage(_current, PageDirection::Next, _left, _right, [this] { UpdateSelectButton(); });
}

void RifleShop::MoveLeft() {
    TurnPage(_current, PageDirection::Previous, _left, _right, [this] { UpdateSelectButton(); });
}

void RifleShop::Select() {
    const RifleProperties& rifle = PageRifle(*_current);
    BuyThenSelect(engine::Preferences::Of(GetWorld()), {rifle.RifleName(), rifle.Price()},
                  SavedData().Money(), PayFromTheHud, [this] { SelectRifle(); });
    UpdateSelectButton();
}

void RifleShop::SelectRifle() {
    // The type goes out first so that listeners of the second event find the new rifle current;
    // the refresh comes last for the same reason.
    RifleChanged.Invoke(PageRifle(*_current).RifleType());
    RiflePropertiesChanged.Invoke();
    UpdateSelectButton();
}

}  // namespace game
