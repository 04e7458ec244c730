/*
 * Turns a rifle's stats into segmented bars once, when the page awakes, using scales that the
 * scene's shop must provide.
 */
#include "game/hunting/RifleUiProps.h"

#include "engine/ui/Image.h"
#include "game/core/SceneSingleton.h"
#include "game/hunting/RifleShop.h"

namespace game {

void RifleUiProps::Awake() {
    const RifleShop& shop = Required(RifleShop::Instance());
    FillWeaponProps(_aimTimePoints, _properties->AimingTime() * shop.AimTimeMultiplier());
    FillWeaponProps(_damagePoints, _properties->DamagePoints() * shop.DamageMultiplier());
    FillWeaponProps(_rangePoints, _properties->FireRange() * shop.RangeMultiplier());
}

void RifleUiProps::FillWeaponProps(const std::vector<engine::Ref<engine::Image>>& collection, float value) {
    // A value of 2.5 passes 2.5, 1.5 and 0.5 to the first three segments, then stops.
    for (size_t i = 0; value > 0.f && i < collection.size(); ++i) {
        collection[i]->SetFillAmount(value);
        value -= 1.f;
    }
}

}  // namespace game
