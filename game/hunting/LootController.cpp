/*
 * Runs an animal's meat pieces through their cycle. Start clones them, hidden, into one list;
 * ShowLoots bursts them out and credits their full value, and CollectLoot counts the arrivals
 * until the last one asks the animal to respawn. The same pieces serve every cycle, so the count
 * must return to zero each time.
 */
#include "game/hunting/LootController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/IHud.h"
#include "game/hunting/Animal.h"
#include "game/hunting/Loot.h"

namespace game {

void LootController::Start() {
    const int count = _animal->AnimalProperties()->LootPiecesCount();
    for (int i = 0; i < count; ++i) {
        // Only x and z are used, so a piece starts at its parent's height, at most one unit away
        // to the side.
        const glm::vec3 p = GetWorld().Rng().InsideUnitSphere();
        engine::GameObject* clone = GetWorld().Instantiate(*_lootTemplate, glm::vec3(0.f),
                                                           glm::quat(1.f, 0.f, 0.f, 0.f), &GetGameObject());
        Loot* loot = clone->GetComponent<Loot>();
        clone->GetTransform().SetLocalPosition({p.x, 0.f, p.z});
        clone->SetActive(false);
        loot->_lootController = this;
        _lootList.emplace_back(loot);
    }
}

void LootController::ShowLoots() {
    for (const auto& loot : _lootList) {
        loot->TurnCollider(false);
        loot->Show();
    }
    const game::AnimalProperties& properties = *_animal->AnimalProperties();
    // Multiplying as unsigned makes an overflow wrap instead of being undefined; 4 pieces of 5
    // points credit 20.
    const int total = static_cast<int>(static_cast<uint32_t>(properties.LootPiecesCount()) *
                                       static_cast<uint32_t>(properties.LootPointsInOnePiece()));
    IHud* ui = IHud::Instance();
    if (!ui) throw engine::NullReferenceError();
    ui->MeatFeedback(static_cast<float>(total), "+");
    ui->ChangeMeatCount(total);
    // The particle reference is tested when the delay ends, not when it is set.
    engine::Tweens(GetWorld()).DelayedCall(*this, _particleDelay, [this] {
        if (_particle) _particle->Play();
    });
}

void LootController::EnableLootColliders() {
    for (const auto& loot : _lootList)
        loot->TurnCollider(true);
}

void LootController::DeactivateLoots() {
    for (const auto& loot : _lootList)
        loot->GetGameObject().SetActive(false);
}

void LootController::CollectLoot() {
    _pickupSound.Play();
    ++_collectedCount;
    // With 3 pieces, the first two arrivals return here and the third goes on to the respawn.
    if (_collectedCount < static_cast<int>(_lootList.size())) return;
    if (_particle) _particle->Stop();
    // The spawner reads AllCollected while the request is raised, so the count clears after it.
    _animal->Respawn();
    _collectedCount = 0;
}

}  // namespace game
