#pragma once
// An animal: health, injury and death, activation by its spawner, and the respawn request once
// its meat has all reached the hunter. Wanders through the WanderAI on the same object.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/hunting/AnimalProperties.h"

namespace engine {
class Animator;
class BoxCollider;
class GameObject;
}  // namespace engine

namespace game {

class LootController;
class WanderAI;

class Animal : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_animalProperties", &Animal::_animalProperties)
            .Field("_lootController", &Animal::_lootController)
            .Field("_mesh", &Animal::_mesh)
            .Field("_collider", &Animal::_collider)
            .Field("_animator", &Animal::_animator)
            .Field("_minDelay", &Animal::_minDelay)
            .Field("_maxDelay", &Animal::_maxDelay);
    }

    /// Respawn request; the argument is the delay in seconds.
    engine::Event<float> OnAnimalDeath;

    WanderAI* AI() const { return _ai.Get(); }
    const std::shared_ptr<game::AnimalProperties>& AnimalProperties() const { return _animalProperties; }
    game::LootController* LootController() const { return _lootController.Get(); }
    bool IsInjured() const { return _isInjured; }
    bool IsDead() const { return _isDead; }
    float Health() const { return _health; }

    /// A hit: kills at zero or less, else injures.
    void TakeDamage(float value);
    /// Death: the death pose, the meat burst, the collider off; the body hides `_minDelay`
    /// seconds (real time) later.
    void Die();
    /// Asks the spawner, if one listens, to bring the animal back after a delay drawn from
    /// [_minDelay, _maxDelay].
    void Respawn();
    /// Pops the animal up with full health and starts its wandering.
    void Activate();
    /// Hides the animal and stops its wandering.
    void Deactivate();
    void ChangePosition(const glm::vec3& newPos);

    void Awake() override;

private:
    std::shared_ptr<game::AnimalProperties> _animalProperties;
    engine::Ref<game::LootController> _lootController;
    engine::Ref<engine::GameObject> _mesh;
    float _health = 0.f;
    engine::Ref<WanderAI> _ai;
    bool _isInjured = false;
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<engine::Animator> _animator;
    float _minDelay = 1.f;
    float _maxDelay = 8.f;
    bool _isDead = false;
};

}  // namespace game
