/*
 * Sizes a ground projector to the equipped rifle's fire range and holds its rotation fixed. Start
 * records the rotation that Update restores each frame, and the shop's event triggers later size
 * changes.
 */
#include "game/hunting/RangeZone.h"

#include "engine/core/GameObject.h"
#include "engine/render/GroundProjector.h"
#include "game/hunting/AimingController.h"
#include "game/hunting/Rifle.h"
#include "game/hunting/RifleShop.h"

namespace game {

void RangeZone::OnEnable() {
    RifleShop* shop = RifleShop::Instance();
    if (!shop) return;
    // The shop is remembered so that OnDisable removes the handler from the same one it was added
    // to.
    _subscribedShop = shop;
    _subscription = shop->RiflePropertiesChanged.Add([this] { OnRangeChanged(); });
}

void RangeZone::OnDisable() {
    if (RifleShop* shop = _subscribedShop.Get()) shop->RiflePropertiesChanged.Remove(_subscription);
    _subscribedShop.Reset();
}

void RangeZone::Start() {
    _initialRot = _rangeProjector->GetTransform().EulerAngles();
    OnRangeChanged();
}

void RangeZone::Update() {
    _rangeProjector->GetTransform().SetRotation(engine::EulerToQuat(_initialRot));
}

void RangeZone::OnRangeChanged() {
    const Rifle* rifle = _aimingController->CurrentRifle();
    // With no rifle in hand the circle keeps its last size.
    if (!rifle) return;
    // The projector takes the negated range; it draws the same circle either way.
    _rangeProjector->SetOrthographicSize(-rifle->Properties()->FireRange());
}

}  // namespace game
