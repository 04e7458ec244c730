/*
 * Keeps a population of animals going as the component is switched on and off. Enabling clones
 * what is lacking, then confines, subscribes to and activates the listed animals; disabling
 * removes the subscriptions and deactivates the animals but keeps the clones listed for the next
 * time. A death event leads to ReactivateDead, which schedules the return of dead animals through
 * the tween system. The lists can outlive the animals they refer to, so an entry is checked before
 * its animal is used.
 */
#include "game/territory/Spawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/hunting/Animal.h"
#include "game/hunting/LootController.h"
#include "game/hunting/WanderAI.h"
#include "game/territory/Chunk.h"

namespace game {
namespace {

glm::vec3 PointAround(engine::Random& random, const glm::vec3& offset, float radius) {
    // Inside the unit sphere, seen from above: more points near the centre than at the rim.
    const glm::vec3 r = random.InsideUnitSphere();
    return {offset.x + r.x * radius, 0.f, offset.z + r.z * radius};
}

}  // namespace

void Spawner::OnEnable() {
    // Existing children count towards the limit: with 5 children and a maximum of 8 only 3 are
    // cloned, and a full container gets none.
    const int children = _animalsContainer->ChildCount();
    if (children < _maxCount) Spawn(_maxCount - children);
    ActivateAll();
}

void Spawner::OnDisable() {
    DeactivateAll();
}

glm::vec3 Spawner::SpawnPoint() {
    return PointAround(GetWorld().Rng(), _offset, _chunk->Radius());
}

void Spawner::Spawn(int count) {
    engine::GameObject& container = _animalsContainer->GetGameObject();
    for (int i = 0; i < count; ++i) {
        const glm::vec3 point = SpawnPoint();
        engine::GameObject* clone =
            GetWorld().Instantiate(*_animalTemplate, point, glm::quat(1.f, 0.f, 0.f, 0.f), &container);
        _animals.emplace_back(clone->GetComponent<Animal>());
    }
}

void Spawner::ActivateAll() {
    for (const auto& entry : _animals) {
        Animal* animal = entry.Get();
        if (!animal) continue;
        const glm::vec3 centre = _animalsContainer->Position();
        const float radius = _chunk->Radius();
        // Looked up on the object: a clone made inactive has not been set up by its Awake yet.
        WanderAI* ai = animal->GetComponent<WanderAI>();
        if (!ai) throw engine::NullReferenceError();
        // The square is centred on the container, not on _offset: centre x 10 with radius 5 allows
        // 5 to 15. It is set before Activate below, so the animal starts with its limits in place.
        ai->randomX = {centre.x - radius, centre.x + radius};
        ai->randomZ = {centre.z - radius, centre.z + radius};
        engine::Ref<Spawner> self(this);
        const auto id = animal->OnAnimalDeath.Add([self](float delay) {
            if (self) self->ReactivateDead(delay);
        });
        _subscriptions.push_back({entry, id});
        animal->Activate();
    }
}

void Spawner::DeactivateAll() {
    for (const auto& entry : _animals) {
        Animal* animal = entry.Get();
        if (!animal) continue;
        for (const Subscription& subscription : _subscriptions)
            if (subscription.animal.Get() == animal) animal->OnAnimalDeath.Remove(subscription.id);
        std::erase_if(_subscriptions, [animal](const Subscription& s) { return s.animal.Get() == animal; });
        animal->Deactivate();
    }
    // Drops subscriptions whose animal has been destroyed, which the loop above skips.
    std::erase_if(_subscriptions, [](const Subscription& s) { return !s.animal; });
}

void Spawner::ReactivateDead(float delay) {
    const glm::vec3 offset = _offset;
    const float radius = _chunk->Radius();
    for (const auto& entry : _animals) {
        Animal* animal = entry.Get();
        if (!animal || !animal->IsDead()) continue;
        const LootController* loot = animal->LootController();
        if (!loot || !loot->AllCollected()) continue;
        // Bound to the animal, not to the spawner: a spawner disabled meanwhile still brings
        // the animal back, and an animal destroyed meanwhile cancels the call.
        engine::Ref<Animal> target = entry;
        engine::Tweens(GetWorld())
            .DelayedCall(
                *animal, delay,
                [target, offset, radius] {
                    if (!target) return;
                    target->ChangePosition(PointAround(target->GetWorld().Rng(), offset, radius));
                    target->Activate();
                },
                true);
    }
}

}  // namespace game
