#pragma once
// One page of the rifle shop's panel: the rifle it shows, its neighbours in the chain of pages
// and the segmented bars of the rifle's aiming time, damage and range.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/hunting/RifleProperties.h"

namespace engine {
class Image;
}

namespace game {

class RifleUiProps : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_next", &RifleUiProps::_next)
            .Field("_previous", &RifleUiProps::_previous)
            .Field("_properties", &RifleUiProps::_properties)
            .Field("_aimTimePoints", &RifleUiProps::_aimTimePoints)
            .Field("_rangePoints", &RifleUiProps::_rangePoints)
            .Field("_damagePoints", &RifleUiProps::_damagePoints);
    }

    /// The page to the right; none at the end of the chain.
    RifleUiProps* Next() const { return _next.Get(); }
    /// The page to the left; none at the start.
    RifleUiProps* Previous() const { return _previous.Get(); }
    const std::shared_ptr<RifleProperties>& Properties() const { return _properties; }

    /// Fills the bars from the rifle's stats scaled by the shop's multipliers.
    void Awake() override;

    /// Each image is a segment worth 1: fills segment after segment with what is left of
    /// `value`; segments beyond it keep their fill.
    static void FillWeaponProps(const std::vector<engine::Ref<engine::Image>>& collection, float value);

private:
    engine::Ref<RifleUiProps> _next;
    engine::Ref<RifleUiProps> _previous;
    std::shared_ptr<RifleProperties> _properties;
    std::vector<engine::Ref<engine::Image>> _aimTimePoints;
    std::vector<engine::Ref<engine::Image>> _rangePoints;
    std::vector<engine::Ref<engine::Image>> _damagePoints;
};

}  // namespace game
