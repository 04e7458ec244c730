#pragma once
// One card of the car-rental shop's panel: the car it shows, its neighbours in the chain of cards
// and the car's speed as a row of fill bars.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/territory/CarProps.h"

namespace engine {
class Image;
}

namespace game {

class CarUIProps : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_properties", &CarUIProps::_properties)
            .Field("_next", &CarUIProps::_next)
            .Field("_previous", &CarUIProps::_previous)
            .Field("_speedPoints", &CarUIProps::_speedPoints);
    }

    const std::shared_ptr<CarProps>& Properties() const { return _properties; }
    /// The card to the right; none at the end of the chain.
    CarUIProps* Next() const { return _next.Get(); }
    /// The card to the left; none at the start.
    CarUIProps* Previous() const { return _previous.Get(); }

    /// Fills the speed bars from the car's speed scaled by the shop's multiplier.
    void Awake() override;

    /// Each image is a bar worth 1: fills bar after bar with what is left of `value`; bars beyond
    /// it keep their fill.
    static void FillWeaponProps(const std::vector<engine::Ref<engine::Image>>& bars, float value);

private:
    std::shared_ptr<CarProps> _properties;
    engine::Ref<CarUIProps> _next;
    engine::Ref<CarUIProps> _previous;
    std::vector<engine::Ref<engine::Image>> _speedPoints;
};

}  // namespace game
