#pragma once
#include "engine/core/Component.h"

namespace game {

/// The car-rental point on the map: any collider entering its trigger volume opens the shop
/// (which colliders can reach it is up to the scene's collision layers).
class RentalTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
