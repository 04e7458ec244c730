#pragma once
// Fills a chunk with animals of one kind: when enabled it tops its container up to a fixed
// count with clones placed at random points of the chunk, keeps each animal's wandering inside
// the chunk's square and activates them; a killed animal whose meat has all been collected
// comes back after a delay at a new point. Disabling puts every animal away.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace game {

class Animal;
class Chunk;

class Spawner : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_chunk", &Spawner::_chunk)
            .Field("_animalTemplate", &Spawner::_animalTemplate)
            .Field("_animalsContainer", &Spawner::_animalsContainer)
            .Field("_maxCount", &Spawner::_maxCount)
            .Field("_offset", &Spawner::_offset);
    }

    /// The animal it spawns (a template), if any.
    const engine::GameObject* AnimalTemplate() const { return _animalTemplate.Get(); }

    void OnEnable() override;
    void OnDisable() override;

    /// Clones `count` animals at fresh spawn points under the container and lists them.
    void Spawn(int count);
    /// Confines every listed live animal to the chunk's square, subscribes to its death and
    /// activates it.
    void ActivateAll();
    /// Unsubscribes from and deactivates every listed live animal.
    void DeactivateAll();
    /// Brings back, after `delay` seconds of real time, every dead animal whose meat is all
    /// collected.
    void ReactivateDead(float delay);

    /// A point of the disc of the chunk's radius around the offset, at height 0.
    glm::vec3 SpawnPoint();
    const std::vector<engine::Ref<Animal>>& Animals() const { return _animals; }

private:
    struct Subscription {
        engine::Ref<Animal> animal;
        engine::Event<float>::HandlerId id = 0;
    };

    engine::Ref<Chunk> _chunk;
    engine::Ref<engine::GameObject> _animalTemplate;
    engine::Ref<engine::Transform> _animalsContainer;
    int _maxCount = 0;
    glm::vec3 _offset{0.f};

    std::vector<engine::Ref<Animal>> _animals;
    std::vector<Subscription> _subscriptions;
};

}  // namespace game
