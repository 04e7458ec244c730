#pragma once
// One animal's meat pieces: made once before the first frame, burst out at death (when the meat
// is credited, all at once), counted as they reach the hunter; the last arrival asks the animal
// for its respawn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/audio/SoundEffect.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class Animal;
class Loot;

class LootController : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_lootTemplate", &LootController::_lootTemplate)
            .Field("_animal", &LootController::_animal)
            .Field("_particle", &LootController::_particle)
            .Field("_particleDelay", &LootController::_particleDelay)
            .Field("_pickupSound", &LootController::_pickupSound);
    }

    /// True once every piece has arrived since the last respawn request (always with no pieces).
    bool AllCollected() const { return _collectedCount >= static_cast<int>(_lootList.size()); }
    game::Animal* Animal() const { return _animal.Get(); }
    const std::vector<engine::Ref<Loot>>& Loots() const { return _lootList; }

    /// The burst at death: every piece hops out, the whole meat value is credited with a "+"
    /// pop-up, and the particle starts shortly after.
    void ShowLoots();
    void EnableLootColliders();
    void DeactivateLoots();
    /// One piece has arrived; the last one stops the particle and requests the respawn.
    void CollectLoot();

    void Start() override;

private:
    engine::Ref<engine::GameObject> _lootTemplate;
    engine::Ref<game::Animal> _animal;
    engine::Ref<engine::ParticleSystem> _particle;
    float _particleDelay = 0.25f;
    framework::SoundEffect _pickupSound;
    int _collectedCount = 0;
    std::vector<engine::Ref<Loot>> _lootList;
};

}  // namespace game
