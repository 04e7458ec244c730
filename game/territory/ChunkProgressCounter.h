#pragma once
// The display at a locked chunk's purchase zone: the chunk's price, the money paid in so far and
// the chunk's icon on a panel that slides along the zone's edge to stay in front of the hunter,
// and coins that drop from above the hunter into the chunk while money is paid. The panel
// stands in the world; its place in the counter's own space plays the part of an anchored
// position, to which it returns when the counter hides.
#include <deque>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ChunkProgressCounter : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_total", &ChunkProgressCounter::_total)
            .Field("_progress", &ChunkProgressCounter::_progress)
            .Field("_moneyTemplate", &ChunkProgressCounter::_moneyTemplate)
            .Field("_counter", &ChunkProgressCounter::_counter)
            .Field("_offset", &ChunkProgressCounter::_offset)
            .Field("_apearingTime", &ChunkProgressCounter::_apearingTime)
            .Field("_hidingTime", &ChunkProgressCounter::_hidingTime)
            .Field("_horizontalMovement", &ChunkProgressCounter::_horizontalMovement)
            .Field("_verticalMovement", &ChunkProgressCounter::_verticalMovement)
            .Field("_moneyPoints", &ChunkProgressCounter::_moneyPoints)
            .Field("_moneySpawnOffset", &ChunkProgressCounter::_moneySpawnOffset)
            .Field("_moneyDuration", &ChunkProgressCounter::_moneyDuration)
            .Field("_delay", &ChunkProgressCounter::_delay)
            .Field("_moneyPoolSize", &ChunkProgressCounter::_moneyPoolSize)
            .Field("_icon", &ChunkProgressCounter::_icon)
            .Field("min", &ChunkProgressCounter::min)
            .Field("max", &ChunkProgressCounter::max);
    }

    /// The price label counts from 0 to `goal` and the progress label from 0 to `progress`,
    /// each over 0.15 s.
    void SetProgress(int goal, int progress);
    /// The progress label counts from `from` to `to` over 1 s.
    void UpdateCounter(int from, int to);
    /// Shows the counter, moving the panel in front of the hunter over the appearing time;
    /// then coins may drop, and they start when there is money.
    void EnableCounter(engine::Transform& follower);
    /// At once, cancels the appear move still running (so that it never starts coins); after a
    /// quarter of the hiding time of real time: stops the coins, returns them to the pool and
    /// moves the panel back to its first place.
    void HideCounter();
    /// The coin drop ends at its next check.
    void StopAnim();
    /// Begins dropping coins, one every `_delay` seconds; for binding in the scene.
    void DropMoneyIntoChunk();
    /// Where the panel stands: in front of the hunter along world x (horizontal movement) or z
    /// (vertical movement), kept within min..max; the world origin with neither.
    glm::vec3 ChangePosition() const;
    /// Every coin back in the pool, none flying, no coin drop running.
    void DeactivateMoney();
    /// The coin drop: while enabled, one coin every `delay` seconds of game time.
    engine::Routine Animate(float delay);

    /// Follows the hunter unless one was given, builds the coin pool and notes where the panel
    /// starts.
    void Awake() override;
    /// Puts the panel where ChangePosition says, after the frame's tweens.
    void LateUpdate() override;

    bool IsEnabled() const { return isEnabled; }
    const std::vector<engine::Ref<engine::GameObject>>& MoneyList() const { return _moneyList; }
    /// Coins in the pool, not in flight.
    int FreeCoins() const { return static_cast<int>(_moneyQueue.size()); }
    engine::Transform* Follower() const { return follower.Get(); }

    /// Where the chunk's icon is shown; may be unset.
    engine::Ref<engine::Image> _icon;
    /// Bounds of the panel's moving coordinate, in world units.
    float min = 0.f;
    float max = 0.f;

private:
    void DropCoin();

    engine::Ref<engine::Text> _total;
    engine::Ref<engine::Text> _progress;
    engine::Ref<engine::GameObject> _moneyTemplate;
    engine::Ref<engine::Transform> _counter;
    glm::vec3 _offset{0.f};
    bool isEnabled = false;
    float _apearingTime = 1.f;
    float _hidingTime = 2.f;
    bool _horizontalMovement = false;
    bool _verticalMovement = false;
    std::vector<engine::Ref<engine::Transform>> _moneyPoints;
    glm::vec3 _moneySpawnOffset{0.f, 3.f, 0.f};
    float _moneyDuration = 0.5f;
    float _delay = 0.1f;
    // The capacity the coin pool is built with (the editor-visible list's capacity).
    int _moneyPoolSize = 8;
    std::vector<engine::Ref<engine::GameObject>> _moneyList;
    std::deque<engine::Ref<engine::GameObject>> _moneyQueue;
    engine::Ref<engine::Transform> follower;
    glm::vec3 _initialPos{0.f};
    engine::TweenHandle _totalRoll;
    engine::TweenHandle _progressRoll;
    // The appear move of the last entry; its completion starts the coins, so a hide kills it.
    engine::TweenHandle _appearMove;
};

}  // namespace game
