#pragma once
// The heads-up display of the two currencies: the meat and money counters that roll to new
// values, the "+N" / "-N" labels that pop up, rise and fade, and the checked change of the
// stored meat and money (never below zero). A scene-wide singleton that the loot, the shops
// and the areas call.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/IHud.h"

namespace game {

class MoneyFeedbackUI;

class UIManager : public engine::Component, public IHud {
public:
    static void Reflect(auto& type) {
        type.Field("_uiPanel", &UIManager::_uiPanel)
            .Field("_meatCounter", &UIManager::_meatCounter)
            .Field("_meatFeedbackTemplate", &UIManager::_meatFeedbackTemplate)
            .Field("_meatFeedbackPosition", &UIManager::_meatFeedbackPosition)
            .Field("_meatYOffset", &UIManager::_meatYOffset)
            .Field("_meatDuration", &UIManager::_meatDuration)
            .Field("_moneyCounter", &UIManager::_moneyCounter)
            .Field("_moneyFeedbackTemplate", &UIManager::_moneyFeedbackTemplate)
            .Field("_moneyFeedbackPosition", &UIManager::_moneyFeedbackPosition)
            .Field("_moneyYOffset", &UIManager::_moneyYOffset)
            .Field("_moneyDuration", &UIManager::_moneyDuration)
            .Field("_moneyPoolSize", &UIManager::_moneyPoolSize);
    }

    /// The scene's HUD; searched for again when none is held or the held one was destroyed.
    static UIManager* Instance();

    void Start() override;

    /// Both counters count from 0 to the stored values over 1 s.
    void SetCounters();
    /// Adds `value` to the stored meat and rolls the counter over 1 s; refused when the result
    /// would be negative.
    void ChangeMeatCount(int value) override;
    /// Adds `value` to the stored money and rolls the counter over `duration`; refused when the
    /// result would be negative.
    void ChangeMoneyCount(int value, float duration) override;
    /// Rolls the money counter only; the stored money is not touched.
    void ChangeMoneyFromTo(int from, int to, float duration);
    /// One meat pop-up reading `sign` followed by `value`.
    void MeatFeedback(float value, std::string sign) override;
    /// One money pop-up from the pool; skipped when every pooled label is in flight.
    void MoneyFeedback(float value, std::string sign) override;

    /// Money labels free for use (pooled and not in flight).
    int FreeMoneyLabels() const { return static_cast<int>(_moneyQueue.size()); }
    const std::vector<engine::Ref<MoneyFeedbackUI>>& MoneyLabels() const { return _moneyList; }

private:
    /// Rolls `label` from `from` to `to`, ending the roll already running on it without
    /// completing it, so that the label always settles on the latest target.
    void StartCounter(engine::TweenHandle& running, engine::Text& label, int from, int to, float duration);
    void ReturnMoneyLabel(engine::Ref<MoneyFeedbackUI> label);

    static engine::Ref<UIManager> _instance;

    engine::Ref<engine::RectTransform> _uiPanel;
    engine::Ref<engine::Text> _meatCounter;
    engine::Ref<engine::GameObject> _meatFeedbackTemplate;
    engine::Ref<engine::RectTransform> _meatFeedbackPosition;
    float _meatYOffset = 800.f;
    float _meatDuration = 0.5f;
    engine::Ref<engine::Text> _moneyCounter;
    engine::Ref<engine::GameObject> _moneyFeedbackTemplate;
    engine::Ref<engine::RectTransform> _moneyFeedbackPosition;
    float _moneyYOffset = 400.f;
    float _moneyDuration = 0.75f;
    // The capacity the pool is built with (the editor-visible list's capacity).
    int _moneyPoolSize = 16;

    std::vector<engine::Ref<MoneyFeedbackUI>> _moneyList;
    std::deque<engine::Ref<MoneyFeedbackUI>> _moneyQueue;
    std::vector<engine::Ref<engine::GameObject>> _freeMeatPopUps;  // finished, hidden until the next kill
    glm::vec3 _meatPopUpScale{1.f};                                // a fresh clone's
    int _meatPopUpsRising = 0;  // picks each new pop-up's place beside those still rising
    engine::TweenHandle _meatCounterTween;
    engine::TweenHandle _moneyCounterTween;
};

}  // namespace game
