#include "game/territory/ChunkProgressCounter.h"

#include <algorithm>

#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"
#include "game/core/SavedData.h"
#include "game/hunting/AimingController.h"

namespace game {

void ChunkProgressCounter::Awake() {
    if (!follower)
        if (AimingController* aiming = AimingController::Instance()) follower = &aiming->GetTransform();
    if (_moneyTemplate) {
        engine::World& world = GetWorld();
        for (int i = 0; i < _moneyPoolSize; ++i) {
            engine::GameObject* coin = world.Instantiate(*_moneyTemplate, glm::vec3(0.f),
                                                         glm::quat(1.f, 0.f, 0.f, 0.f), &GetGameObject());
            coin->SetActive(false);
            _moneyList.emplace_back(coin);
        }
        _moneyQueue.assign(_moneyList.begin(), _moneyList.end());
    }
    if (_counter) {
        const glm::vec3 start = _counter->LocalPosition();
        _initialPos = {start.x, start.y, 0.f};
    }
}

void ChunkProgressCounter::LateUpdate() {
    // A counter without a moving panel, or with nobody to follow, stays where the scene has it.
    if (!_counter || !follower) return;
    // Shrunk to nothing when its chunk opened: no world point maps back into a zero scale.
    const engine::Transform* parent = _counter->Parent();
    if (parent && glm::determinant(glm::mat3(parent->LocalToWorldMatrix())) == 0.f) return;
    _counter->SetPosition(ChangePosition());
}

void ChunkProgressCounter::SetProgress(int goal, int progress) {
    _totalRoll.Kill();
    _totalRoll = engine::TweenCounter(*_total, 0, goal, 0.15f);
    _progressRoll.Kill();
    _progressRoll = engine::TweenCounter(*_progress, 0, progress, 0.15f);
}

void ChunkProgressCounter::UpdateCounter(int from, int to) {
    // Each purchase step starts a new roll; the one before it would otherwise write its own
    // later values over it, so that the label could settle on an older amount.
    _progressRoll.Kill();
    _progressRoll = engine::TweenCounter(*_progress, from, to, 1.f);
}

glm::vec3 ChunkProgressCounter::ChangePosition() const {
    const glm::vec3 panel = _counter->Position();
    if (_horizontalMovement)
        return {std::clamp(follower->Position().x + _offset.x, min, max), panel.y, panel.z};
    if (_verticalMovement)
        return {panel.x, panel.y, std::clamp(follower->Position().z + _offset.z, min, max)};
    return glm::vec3(0.f);
}

void ChunkProgressCounter::EnableCounter(engine::Transform& f) {
    if (!follower) follower = &f;
    _appearMove.Kill();
    _appearMove =
        engine::Tweens(GetWorld()).Move(*_counter, ChangePosition(), _apearingTime).OnComplete([this] {
            isEnabled = true;
            if (SavedData().Money() > 0) StartRoutine(Animate(_delay));
        });
    GetGameObject().SetActive(true);
}

void ChunkProgressCounter::HideCounter() {
    // Leaving stops everything the entry started, whatever the timing: an appear move that
    // completed after the hide below would start a coin drop nobody stops.
    _appearMove.Kill();
    engine::Tweens(GetWorld())
        .DelayedCall(
            *this, _hidingTime * 0.25f,
            [this] {
                isEnabled = false;
                DeactivateMoney();
                engine::Transform& panel = *_counter;
                engine::Tweens(GetWorld())
                    .LocalMove(panel, {_initialPos.x, _initialPos.y, panel.LocalPosition().z}, 0.2f);
            },
            true);
}

void ChunkProgressCounter::StopAnim() {
    isEnabled = false;
}

void ChunkProgressCounter::DropMoneyIntoChunk() {
    StartRoutine(Animate(_delay));
}

void ChunkProgressCounter::DeactivateMoney() {
    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    for (const auto& coin : _moneyList) {
        // A coin still in flight would otherwise land later and join the pool a second time.
        tweens.KillTweensOf(coin->GetTransform());
        coin->SetActive(false);
    }
    StopAllRoutines();
    _moneyQueue.assign(_moneyList.begin(), _moneyList.end());
}

engine::Routine ChunkProgressCounter::Animate(float delay) {
    while (isEnabled) {
        co_await engine::WaitForSeconds{delay};
        if (_moneyQueue.empty()) {
            co_await engine::WaitForNextFrame{};
            continue;
        }
        DropCoin();
    }
}

void ChunkProgressCounter::DropCoin() {
    engine::Ref<engine::GameObject> coin = _moneyQueue.front();
    _moneyQueue.pop_front();
    engine::Transform& transform = coin->GetTransform();
    transform.SetPosition(follower->Position() + _moneySpawnOffset);
    transform.SetLocalScale(glm::vec3(0.f));
    coin->SetActive(true);

    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    const float shrink = _moneyDuration;
    tweens.Scale(transform, glm::vec3(1.f, 0.25f, 1.f), _moneyDuration * 0.2f)
        .OnComplete([&tweens, &transform, shrink] { tweens.Scale(transform, glm::vec3(0.f), shrink); });
    tweens
        .Path(transform, {_moneyPoints.at(0)->Position(), _moneyPoints.at(1)->Position()}, _moneyDuration, 10)
        .OnComplete([this, coin] {
            coin->SetActive(false);
            coin->GetTransform().SetPosition(follower->Position());
            _moneyQueue.push_back(coin);
        });
}

}  // namespace game
