#pragma once
// Where meat becomes money: a collider entering the shop's volume with meat sells all of it at
// the exchange rate at once, and for a few seconds meat flies from above the hunter into the
// shop while money flies back and "+rate" labels pop up on the HUD.
#include <deque>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/territory/ExchangeProperties.h"

namespace game {

class ButcherShop : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_meatExchangeProps", &ButcherShop::_meatExchangeProps)
            .Field("_moneyTemplate", &ButcherShop::_moneyTemplate)
            .Field("_spawnOffset", &ButcherShop::_spawnOffset)
            .Field("_duration", &ButcherShop::_duration)
            .Field("_moneyPoolSize", &ButcherShop::_moneyPoolSize)
            .Field("_meatTemplate", &ButcherShop::_meatTemplate)
            .Field("_meatPoolSize", &ButcherShop::_meatPoolSize)
            .Field("_scale", &ButcherShop::_scale)
            .Field("_totalDuration", &ButcherShop::_totalDuration)
            .Field("_animSpeed", &ButcherShop::_animSpeed)
            .Field("_lastPoint", &ButcherShop::_lastPoint);
    }

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// The transform that meat flies from and money flies to; none before the first entry.
    engine::Transform* Follower() const { return _follower.Get(); }
    /// Money paid for one meat point: the exchange rate, none when it is below zero or unset.
    int Rate() const;
    /// Meat points sold by the last exchange.
    float MeatCollected() const { return _meatCollected; }
    /// Pooled objects free for a flight.
    int FreeMoney() const { return static_cast<int>(_moneyQueue.size()); }
    int FreeMeat() const { return static_cast<int>(_meatQueue.size()); }
    const std::vector<engine::Ref<engine::GameObject>>& MoneyObjects() const { return _moneyList; }
    const std::vector<engine::Ref<engine::GameObject>>& MeatObjects() const { return _meatList; }

private:
    using Pool = std::vector<engine::Ref<engine::GameObject>>;
    using Queue = std::deque<engine::Ref<engine::GameObject>>;

    void FillPool(const engine::Ref<engine::GameObject>& original, int size, Pool& pool);
    /// The exchange animation: pairs of flights every 0.1 s and a money label per sold share,
    /// for `_totalDuration` seconds of game time.
    engine::Routine ChangeMeatAnim(int rate);
    void LaunchExchangePair();
    void SetPoolsActive(bool active);

    std::shared_ptr<ExchangeProperties> _meatExchangeProps;
    engine::Ref<engine::GameObject> _moneyTemplate;
    glm::vec3 _spawnOffset{0.f, 3.f, 0.f};
    float _duration = 0.5f;
    int _moneyPoolSize = 4;
    Pool _moneyList;
    Queue _moneyQueue;
    engine::Ref<engine::GameObject> _meatTemplate;
    int _meatPoolSize = 4;
    Pool _meatList;
    Queue _meatQueue;
    engine::Ref<engine::Transform> _follower;
    glm::vec3 _scale{0.15f};
    float _totalDuration = 5.f;
    // The money counter rolls for this times `_totalDuration` (17.5 s by default), long after
    // the flights end; a later change of the counter takes it over from where it stands.
    float _animSpeed = 3.5f;
    engine::Ref<engine::Transform> _lastPoint;
    float _time = 0.f;
    float _meatCollected = 0.f;
};

}  // namespace game
