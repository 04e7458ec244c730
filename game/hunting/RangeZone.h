#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GroundProjector;
}

namespace game {

class AimingController;
class RifleShop;

/// The fire-range circle on the ground around the hunter; it keeps its heading while the
/// hunter turns and takes the new range when another rifle is equipped.
class RangeZone : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_aimingController", &RangeZone::_aimingController)
            .Field("_rangeProjector", &RangeZone::_rangeProjector);
    }

    /// The circle's size becomes the current rifle's range at once.
    void OnRangeChanged();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<AimingController> _aimingController;
    engine::Ref<engine::GroundProjector> _rangeProjector;
    glm::vec3 _initialRot{0.f};

    engine::Ref<RifleShop> _subscribedShop;
    engine::Event<>::HandlerId _subscription = 0;
};

}  // namespace game
