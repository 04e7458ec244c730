/*
 * Shows the car's speed, scaled by the rental shop's multiplier, as bar fills on Awake; a card
 * without a car throws.
 */
#include "game/territory/CarUIProps.h"

#include "engine/ui/Image.h"
#include "game/core/SceneSingleton.h"
#include "game/territory/RentalShop.h"

namespace game {

void CarUIProps::Awake() {
    if (!_properties) throw engine::NullReferenceError();
    FillWeaponProps(_speedPoints, _properties->Speed() * Required(RentalShop::Instance()).SpeedMultiplier());
}

void CarUIProps::FillWeaponProps(const std::vector<engine::Ref<engine::Image>>& bars, float value) {
    // A value of 2.5 passes 2.5, 1.5 and 0.5 to the first three bars.
    for (size_t i = 0; value > 0.f && i < bars.size(); ++i) {
        bars[i]->SetFillAmount(value);
        value -= 1.f;
    }
}

}  // namespace game
