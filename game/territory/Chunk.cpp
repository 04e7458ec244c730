/*
 * Takes payments for an area and opens it. The preference store holds the truth for both the
 * paid-in progress and the open flag; the two progress fields only mirror the last step for the
 * labels and the refund. DoProgress is called for each step, UpdateCounters shows that step, and
 * ProgressFinish opens the area through Activate.
 */
#include "game/territory/Chunk.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/SavedData.h"
#include "game/core/SceneSingleton.h"
#include "game/territory/ChunkManager.h"
#include "game/territory/ChunkProgressCounter.h"
#include "game/territory/Spawner.h"
#include "game/territory/UIManager.h"

namespace game {
namespace {

/// Eases by the chunk's curve; a curve without keys would hold the scale at nothing, so the
/// facility's default ease stands in for it.
void EaseBy(engine::TweenHandle& tween, const engine::AnimationCurve& curve) {
    if (!curve.keys.empty()) tween.SetEase(curve);
}

}  // namespace

std::string Chunk::Key() const {
    return engine::EnumToString(_chunkID);
}
const std::string& Chunk::ProgressKey() const {
    // Built from the id on first use, so the chunk's id must not change afterwards.
    if (_progressKey.empty()) _progressKey = Key() + "_progress";
    return _progressKey;
}

bool Chunk::Activated() const {
    return engine::Preferences::Of(GetWorld()).GetInt(Key(), 0) == 1;
}

int Chunk::MoneyProgress() const {
    return engine::Preferences::Of(GetWorld()).GetInt(ProgressKey(), 0);
}

void Chunk::SetMoneyProgress(int value) {
    engine::Preferences::Of(GetWorld()).SetInt(ProgressKey(), value);
}

void Chunk::Awake() {
    _moneyProgress = MoneyProgress();
}

void Chunk::DoProgress() {
    const int step = Required(ChunkManager::Instance()).MoneyPointsPerFrame() * _moneyPerFrameMultiplier;
    // Kept before the step changes the progress, as the start of the labels' count in
    // UpdateCounters.
    _previousProgress = _moneyProgress;
    framework::DataContainer& data = SavedData();
    const int money = data.Money();
    if (money <= 0) return;
    // With 30 money and a step of 50, the 30 are paid in and the money ends at 0. Money equal to
    // the step takes this branch too, with the same result as the other.
    if (money - step <= 0) {
        _moneyProgress = AmountSum(MoneyProgress(), money).value_or(0);
        data.SetMoney(0);
        Required(UIManager::Instance()).ChangeMoneyFromTo(money, 0, 1.f);
    } else {
        Required(UIManager::Instance()).ChangeMoneyFromTo(money, money - step, 1.f);
        data.SetMoney(money - step);
        // The whole step is paid in, even past the price: the finish returns the excess.
        _moneyProgress = AmountSum(MoneyProgress(), step).value_or(0);
    }
    SetMoneyProgress(_moneyProgress);
}

void Chunk::UpdateCounters() {
    const int progress = MoneyProgress();
    for (const auto& counter : _counters)
        counter->UpdateCounter(_previousProgress, progress);
}

void Chunk::ProgressFinish(std::function<void()> callback) {
    Activate(true, std::move(callback));
    // Uses the progress left by the last DoProgress: 120 paid for a price of 100 gives 20 back.
    if (_price < _moneyProgress)
        Required(UIManager::Instance()).ChangeMoneyCount(_moneyProgress - _price, 1.f);
}

void Chunk::Activate(bool withScaling, std::function<void()> callback) {
    engine::PreferenceStore& store = engine::Preferences::Of(GetWorld());
    // The flag is stored before the animation starts, so Activated is already true while the area
    // still grows. An area that is already open causes no write.
    if (store.GetInt(Key(), 0) != 1) store.SetInt(Key(), 1);

    engine::Transform& transform = GetTransform();
    // The full size has to be read before the scale is set to zero, or the area would grow to
    // nothing.
    const glm::vec3 target = transform.LocalScale();
    if (withScaling) transform.SetLocalScale(glm::vec3(0.f));
    GetGameObject().SetActive(true);

    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    // The counters shrink in both cases, even when the area itself appears at full size.
    for (const auto& counter : _counters) {
        engine::TweenHandle shrink = tweens.Scale(counter->GetTransform(), 0.f, _activationDuration);
        EaseBy(shrink, _curve);
    }
    if (withScaling) {
        engine::TweenHandle grow = tweens.Scale(transform, target, _activationDuration);
        EaseBy(grow, _curve);
        // The spawner starts only once the area has its full size, after the callback. Without
        // scaling the spawner starts at once and the callback is not called.
        grow.OnComplete([this, callback = std::move(callback)] {
            if (callback) callback();
            if (_spawner) _spawner->SetEnabled(true);
        });
    } else if (_spawner) {
        _spawner->SetEnabled(true);
    }
    DisableBorderColliders();
}

void Chunk::DisableBorderColliders() {
    // Handles only the walls in this chunk's own list. Walls that neighbours list towards this
    // chunk need a call on the neighbour, which ChunkManager::UpdateBorders makes.
    for (const ChunkBorder& border : _chunkBorders) {
        if (border.IsEdge()) {
            if (border.TriggerCollider()) border.TriggerCollider()->SetEnabled(false);
        } else if (border.BorderChunk() && border.BorderChunk()->Activated()) {
            if (border.TriggerCollider()) border.TriggerCollider()->SetEnabled(false);
            if (border.BorderCollider()) border.BorderCollider()->SetEnabled(false);
        }
    }
}

void Chunk::SetIcons() {
    // Without an icon the counters keep the sprites they have.
    if (!_icon) return;
    for (const auto& counter : _counters)
        if (counter && counter->_icon) counter->_icon->SetSprite(_icon);
}

}  // namespace game
