#include "game/territory/RentalShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/territory/CarUIProps.h"
#include "game/territory/SavedData.h"
#include "game/territory/SceneSingleton.h"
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
    CarUIProps* next = _current->Next();
    if (!next) return;
    _current->GetGameObject().SetActive(false);
    next->GetGameObject().SetActive(true);
    _current = next;
    UpdateSelectButton();
    _left->SetInteractable(true);
    _right->SetInteractable(_current->Next() != nullptr);
}

void RentalShop::MoveLeft() {
    CarUIProps* previous = _current->Previous();
    if (!previous) return;
    _current->GetGameObject().SetActive(false);
    previous->GetGameObject().SetActive(true);
    _current = previous;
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

void RentalShop::ShowTouchCatcher(bool shown) {
    _raycastTarget->SetEnabled(shown);
    _raycastTarget->SetRaycastTarget(shown);
}

void RentalShop::OpenShop() {
    if (_showing) return;
    engine::Transform& panel = _shopPanel->GetTransform();
    if (!_fullScale) _fullScale = panel.LocalScale();
    _showing = true;
    panel.SetLocalScale(glm::vec3(0.f));
    _shopPanel->SetActive(true);
    ShowTouchCatcher(true);
    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    _openTween = tweens.Scale(panel, *_fullScale, _duration);
    _openTween.SetEase(_openEase);
    _inShopCall = tweens.DelayedCall(
        *this, 0.15f, [this] { _isInShop = true; }, true);
}

void RentalShop::CloseShop() {
    if (!_showing || _closeTween.IsActive()) return;
    // Closing before the hunter was stopped: he must not be stopped after the panel is gone.
    _inShopCall.Kill();
    _openTween.Kill();
    _closeTween = engine::Tweens(GetWorld()).Scale(_shopPanel->GetTransform(), glm::vec3(0.f), _duration);
    _closeTween.SetEase(_closeEase).OnComplete([this] {
        _shopPanel->SetActive(false);
        _shopPanel->GetTransform().SetLocalScale(*_fullScale);
        ShowTouchCatcher(false);
        _isInShop = false;
        _showing = false;
    });
}

}  // namespace game
