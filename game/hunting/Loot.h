#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

namespace game {

class LootController;

/// One meat piece: spins, hops out of the body, pauses, then flies to the hunter shrinking.
class Loot : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_rotSpeed", &Loot::_rotSpeed)
            .Field("_collectAnimDuration", &Loot::_collectAnimDuration)
            .Field("_collider", &Loot::_collider);
    }

    /// The owner, set when the piece is made.
    engine::Ref<LootController> _lootController;

    /// Pops up and hops to a random point nearby; the flight follows a short real-time pause.
    void Show();
    /// Flies to where the hunter stands now, 1.5 above, shrinking; reports the arrival.
    void CollectMeat();
    void TurnCollider(bool value);

    void Update() override;

private:
    float _rotSpeed = 5.f;
    float _collectAnimDuration = 0.5f;
    engine::Ref<engine::Collider> _collider;
};

}  // namespace game
