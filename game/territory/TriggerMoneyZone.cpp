/*
 * Sells a chunk through trigger callbacks: entering and leaving show and hide the counter, and
 * staying drives the payment. The chunk holds the price, the progress and the activated state, so
 * the zone keeps no purchase state of its own and decides afresh on each callback.
 */
#include "game/territory/TriggerMoneyZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/SavedData.h"
#include "game/core/SceneSingleton.h"
#include "game/territory/Chunk.h"
#include "game/territory/ChunkManager.h"
#include "game/territory/ChunkProgressCounter.h"

namespace game {
namespace {

bool IsHunter(const engine::Collider& other) {
    return other.GetGameObject().CompareTag("Player");
}

}  // namespace

bool TriggerMoneyZone::ForSale() const {
    return _chunk && !_chunk->Activated();
}

void TriggerMoneyZone::Start() {
    _collider = GetComponent<engine::Collider>();
    if (_chunk && _chunkProgress) _chunkProgress->SetProgress(_chunk->Price(), _chunk->MoneyProgress());
    if (!ForSale()) {
        _collider->SetEnabled(false);
        if (_outline) _outline->GetGameObject().SetActive(false);
    }
}

void TriggerMoneyZone::OnTriggerEnter(engine::Collider& other) {
    if (!ForSale() || !IsHunter(other)) return;
    _chunkProgress->EnableCounter(other.GetTransform());
}

void TriggerMoneyZone::OnTriggerExit(engine::Collider& other) {
    if (ForSale() && IsHunter(other)) _chunkProgress->HideCounter();
}

void TriggerMoneyZone::OnTriggerStay(engine::Collider& other) {
    // Only a negative balance stops here. A balance of exactly 0 goes on, so a chunk paid off with
    // the last of the money can still reach the finish branch.
    if (!_chunk || !IsHunter(other) || SavedData().Money() < 0) return;
    Chunk& chunk = *_chunk;
    if (chunk.MoneyProgress() < chunk.Price()) {
        // With the price not yet reached and nothing left to pay, the counter's animation stops
        // and the progress stays as it is.
        if (SavedData().Money() <= 0) {
            _chunkProgress->StopAnim();
            return;
        }
        chunk.DoProgress();
        // The step that reaches the price leaves the labels alone; the finish comes next step.
        if (chunk.MoneyProgress() < chunk.Price()) chunk.UpdateCounters();
    } else if (!chunk.Activated()) {
        // The callback holds its own reference to the manager and uses nothing of this zone. Once
        // the chunk reports itself activated, further steps skip this branch.
        engine::Ref<ChunkManager> manager = &Required(ChunkManager::Instance());
        chunk.ProgressFinish([manager] { manager->UpdateBorders(); });
        _chunkProgress->HideCounter();
        if (_outline) engine::Tweens(GetWorld()).Scale(*_outline, 0.f, 1.f);
    }
}

}  // namespace game
