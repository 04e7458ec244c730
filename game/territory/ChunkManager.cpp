/*
 * Prepares the stored open flags and restores the open areas when the scene loads. Awake writes
 * the flags and Start reads them, so each wall check in Start sees the final state of its
 * neighbours, whatever the list order.
 */
#include "game/territory/ChunkManager.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "game/core/SceneSingleton.h"
#include "game/territory/Chunk.h"

namespace game {

engine::Ref<ChunkManager> ChunkManager::_instance;

ChunkManager* ChunkManager::Instance() {
    return FindSceneSingleton(_instance);
}

void ChunkManager::Awake() {
    engine::PreferenceStore& store = engine::Preferences::Of(GetWorld());
    for (const auto& chunk : chunks) {
        const std::string key = engine::EnumToString(chunk->ChunkID());
        // Main is forced open on each load; the others get 0 only when no key exists, which keeps
        // earlier purchases.
        if (chunk->ChunkID() == ChunkID::Main)
            store.SetInt(key, 1);
        else if (!store.HasKey(key))
            store.SetInt(key, 0);
    }
    for (const auto& chunk : chunks)
        chunk->SetIcons();
}

void ChunkManager::Start() {
    for (const auto& chunk : chunks) {
        if (chunk->ChunkID() == ChunkID::Main) {
            // Main skips Activate, so only its walls are updated here.
            chunk->DisableBorderColliders();
        } else if (chunk->Activated()) {
            chunk->GetGameObject().SetActive(true);
            chunk->Activate(false, nullptr);
        }
    }
}

void ChunkManager::UpdateBorders() {
    // Goes over all chunks, because an area that opens also affects the walls its neighbours hold.
    for (const auto& chunk : chunks)
        chunk->DisableBorderColliders();
}

}  // namespace game
