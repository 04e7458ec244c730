/*
 * Sells all the carried meat the moment a collider enters, while a routine plays the exchange out
 * over the following seconds. The saved amounts don't wait for the animation. The lists hold every
 * pooled object for switching on and off, and the queues hold those free to fly: a launch takes
 * one of each, and the end of each flight puts it back.
 */
#include "game/territory/ButcherShop.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/SavedData.h"
#include "game/core/SceneSingleton.h"
#include "game/territory/UIManager.h"

namespace game {

void ButcherShop::FillPool(const engine::Ref<engine::GameObject>& original, int size, Pool& pool) {
    for (int i = 0; i < size; ++i) {
        engine::GameObject* clone = GetWorld().Instantiate(*original, glm::vec3(0.f),
                                                           glm::quat(1.f, 0.f, 0.f, 0.f), &GetGameObject());
        clone->SetActive(false);
        // Zero scale keeps a clone invisible even when the whole pool is switched on, until its
        // launch grows it.
        clone->GetTransform().SetLocalScale(glm::vec3(0.f));
        pool.emplace_back(clone);
    }
}

void ButcherShop::Start() {
    FillPool(_moneyTemplate, _moneyPoolSize, _moneyList);
    FillPool(_meatTemplate, _meatPoolSize, _meatList);
    _moneyQueue.assign(_moneyList.begin(), _moneyList.end());
    _meatQueue.assign(_meatList.begin(), _meatList.end());
}

int ButcherShop::Rate() const {
    return _meatExchangeProps ? std::max(_meatExchangeProps->MoneyForOneMeatPoint(), 0) : 0;
}

void ButcherShop::OnTriggerEnter(engine::Collider& other) {
    // The first collider to enter stays the flights' end point; later entries replace it only if
    // the reference has become empty.
    if (!_follower) _follower = &other.GetTransform();
    framework::DataContainer& data = SavedData();
    const int meat = data.Meat();
    // Also guards the routine, which divides by the meat count.
    if (meat <= 0) return;

    // A rate below zero pays nothing: the gain and the labels that count it out both use 0.
    const int rate = Rate();
    _meatCollected = static_cast<float>(meat);
    _time = 0.f;
    StartRoutine(ChangeMeatAnim(rate));

    UIManager& hud = Required(UIManager::Instance());
    hud.ChangeMeatCount(-data.Meat());
    const int money = data.Money();
    // Widened before multiplying, since the product can exceed an int: 100,000 meat at 50,000 each
    // is 5 billion.
    const int earned = AmountSum(money, static_cast<int64_t>(meat) * rate).value_or(0);
    hud.ChangeMoneyFromTo(money, earned, _animSpeed * _totalDuration);
    data.SetMoney(earned);
}

engine::Routine ButcherShop::ChangeMeatAnim(int rate) {
    SetPoolsActive(true);
    // Seconds per label: 20 meat over 5 s gives one every 0.25 s.
    const float delta = _totalDuration / _meatCollected;
    float next = delta;
    const engine::Time& clock = GetWorld().GetTime();
    while (_time <= _totalDuration) {
        const double stepStart = clock.TimeSinceStart();
        co_await engine::WaitForSeconds{0.1f};
        // Four objects of each kind launched every 0.1 s run out before the first 0.5 s flight
        // ends; such a pass launches nothing and waits another frame.
        if (_moneyQueue.empty() || _meatQueue.empty())
            co_await engine::WaitForNextFrame{};
        else
            LaunchExchangePair();
        // All the game time the step took counts, waits included, so that the animation lasts
        // `_totalDuration` seconds at any frame rate.
        _time += static_cast<float>(clock.TimeSinceStart() - stepStart);
        // Advancing by delta rather than from the current time keeps late labels from delaying the
        // following ones: with 0.25 s shares and 0.1 s passes they appear near 0.3, 0.5, 0.8 and
        // 1.0 s.
        if (_time >= next) {
            Required(UIManager::Instance()).MoneyFeedback(static_cast<float>(rate), "+");
            next += delta;
        }
    }
    _time = 0.f;
    SetPoolsActive(false);
}

void ButcherShop::LaunchExchangePair() {
    engine::Ref<engine::GameObject> money = _moneyQueue.front();
    _moneyQueue.pop_front();
    engine::Ref<engine::GameObject> meat = _meatQueue.front();
    _meatQueue.pop_front();

    const glm::vec3 shopPoint = _lastPoint->Position();
    const glm::vec3 hunterPoint = _follower->Position() + _spawnOffset;
    engine::Transform& moneyTransform = money->GetTransform();
    engine::Transform& meatTransform = meat->GetTransform();
    moneyTransform.SetPosition(shopPoint);
    moneyTransform.SetLocalScale(glm::vec3(0.f));
    meatTransform.SetPosition(hunterPoint);
    meatTransform.SetLocalScale(glm::vec3(0.f));

    engine::TweenSystem& tweens = engine::Tweens(GetWorld());
    const float duration = _duration;
    tweens.Scale(moneyTransform, _scale, duration * 0.5f);
    tweens.DelayedCall(*money, duration * 0.5f, [money, duration] {
        engine::Tweens(money->GetWorld()).Scale(money->GetTransform(), 0.f, duration * 0.75f);
    });
    tweens.Move(moneyTransform, hunterPoint, duration).OnComplete([this, money] {
        _moneyQueue.push_back(money);
    });

    // Grows for the first half of the flight and shrinks for the second, so the meat vanishes as
    // it reaches the shop.
    tweens.Scale(meatTransform, _scale * 4.f, duration * 0.5f).OnComplete([meat, duration] {
        engine::Tweens(meat->GetWorld()).Scale(meat->GetTransform(), 0.f, duration * 0.5f);
    });
    tweens.Move(meatTransform, shopPoint, duration).OnComplete([this, meat] { _meatQueue.push_back(meat); });
}

void ButcherShop::SetPoolsActive(bool active) {
    // Goes through the lists, not the queues, to include objects still in flight.
    for (const auto& money : _moneyList)
        if (money) money->SetActive(active);
    for (const auto& meat : _meatList)
        if (meat) meat->SetActive(active);
}

}  // namespace game
