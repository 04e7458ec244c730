/*
 * Compares the activated chunks with a remembered set of IDs and celebrates when a new one
 * appears. Start fills that set silently, so the frame checks in LateUpdate react only to later
 * additions. CollectOpened also keeps the newest chunk, from which AreaOpened builds the label
 * before raising the event.
 */
#include "game/territory/AreaUnlockedScreen.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/territory/Chunk.h"
#include "game/territory/ChunkManager.h"
#include "game/territory/GameFeedback.h"
#include "game/territory/Spawner.h"

namespace game {
namespace {

constexpr float kAboveHunter = 1.5f;

}  // namespace

void AreaUnlockedScreen::Start() {
    CollectOpened();
}

void AreaUnlockedScreen::LateUpdate() {
    if (CollectOpened()) AreaOpened();
}

bool AreaUnlockedScreen::CollectOpened() {
    const ChunkManager* manager = ChunkManager::Instance();
    if (!manager) return false;
    bool added = false;
    // Insertion succeeds once per ID, so an area counts as new a single time. Two areas opening in
    // one frame give one announcement, naming the later in the manager's order.
    for (const engine::Ref<Chunk>& chunk : manager->Chunks())
        if (chunk && chunk->Activated() && _opened.insert(chunk->ChunkID()).second) {
            added = true;
            _newest = chunk;
        }
    return added;
}

std::string AreaUnlockedScreen::AreaText(const Chunk& chunk) {
    std::string area = chunk.GetGameObject().Name();
    // Object names carry underscores for spaces: "Pine_Hill" reads "Pine Hill".
    std::replace(area.begin(), area.end(), '_', ' ');
    const Spawner* spawner = chunk.GetSpawner();
    const engine::GameObject* animal = spawner ? spawner->AnimalTemplate() : nullptr;
    if (!animal) return area + " area opened!";
    return area + " area opened: hunt the " + animal->Name() + "!";
}

void AreaUnlockedScreen::AreaOpened() {
    engine::Transform* particles = _particleRoot.Get();
    if (const engine::GameObject* hunter = GetWorld().FindWithTag("Player"); particles && hunter)
        particles->SetPosition(hunter->GetTransform().Position() + glm::vec3(0.f, kAboveHunter, 0.f));
    if (GameFeedback* feedback = GameFeedback::Instance()) feedback->AreaOpened();
    if (_areaLabel && _newest) _areaLabel->SetText(AreaText(*_newest));
    _onAreaOpened.Invoke();
}

}  // namespace game
