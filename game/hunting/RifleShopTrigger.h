#pragma once
#include "engine/core/Component.h"

namespace game {

/// The rifle shop's spot on the map: the hunter walking into its trigger volume opens the shop.
class RifleShopTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
