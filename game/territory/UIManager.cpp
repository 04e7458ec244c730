#include "game/territory/UIManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/NumberFormat.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/core/SavedData.h"
#include "game/core/SceneSingleton.h"
#include "game/territory/MoneyFeedbackUI.h"

namespace game {
namespace {

/// A pop-up's number in the prices' format: whole numbers with thousands grouped (5 → "5",
/// -4000 → "-4,000"), others as the shortest text that reads back as the same float (2.5 → "2.5").
std::string GeneralNumber(float value) {
    constexpr float kLargestWhole = 2e9f;
    if (std::isfinite(value) && std::abs(value) < kLargestWhole && value == std::trunc(value))
        return engine::FormatThousands(static_cast<int>(value));
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

/// The horizontal step between pop-ups rising at once, in canvas units, and how many places they
/// take in turn, so that a burst of them reads as separate numbers rather than one smear.
constexpr float kMeatPopUpSpacing = 170.f;
constexpr int kMeatPopUpPlaces = 3;

/// The highest anchored y at which a label of this vertical scale still lies below the top of the
/// screen, from where its pivot is now (no limit off a canvas).
float HighestAnchoredY(const engine::RectTransform& rect, float scale) {
    // Off any canvas there is no screen to keep inside.
    if (!rect.RootCanvas()) return std::numeric_limits<float>::max();
    const engine::UiLayout layout = rect.Layout();
    if (layout.canvasScale <= 0.f) return std::numeric_limits<float>::max();
    // Window pixels run down from the top; canvas units run up.
    const float pivotFromTop = layout.ToWindow({0.f, 0.f}).y / layout.canvasScale;
    const float above = (1.f - rect.Pivot().y) * rect.Rect().size.y * scale;
    return rect.AnchoredPosition().y + pivotFromTop - above;
}

/// Fades a label's alpha, grows its rectangle from nothing and lifts it by `rise` canvas units,
/// no higher than the top of the screen.
engine::TweenHandle PopUp(engine::World& world, engine::Text& text, engine::RectTransform& rect,
                          const glm::vec3& fullScale, float rise, float duration) {
    engine::TweenSystem& tweens = engine::Tweens(world);
    engine::Text* label = &text;
    // Opaque while it rises, so that it reads on the grass; it fades over the last part only.
    constexpr float kOpaqueShare = 0.6f;
    tweens
        .To(
            text, [label] { return label->Alpha(); }, [label](float a) { label->SetAlpha(a); }, 0.f,
            duration * (1.f - kOpaqueShare))
        .SetDelay(duration * kOpaqueShare);
    tweens.Scale(rect.GetTransform(), fullScale, duration * 0.25f);
    engine::RectTransform* r = &rect;
    const float endY = std::min(rect.AnchoredPosition().y + rise, HighestAnchoredY(rect, fullScale.y));
    return tweens.To(
        rect, [r] { return r->AnchoredPosition().y; },
        [r](float y) {
            r->SetAnchoredPosition({r->AnchoredPosition().x, y});
        },
        endY, duration);
}

}  // namespace

engine::Ref<UIManager> UIManager::_instance;

UIManager* UIManager::Instance() {
    return FindSceneSingleton(_instance);
}

void UIManager::Start() {
    SetCounters();
    engine::World& world = GetWorld();
    for (int i = 0; i < _moneyPoolSize; ++i) {
        engine::GameObject* clone = world.Instantiate(*_moneyFeedbackTemplate, glm::vec3(0.f),
                                                      glm::quat(1.f, 0.f, 0.f, 0.f), &GetGameObject());
        clone->SetActive(false);
        _moneyList.emplace_back(clone->GetComponent<MoneyFeedbackUI>());
    }
    for (const auto& label : _moneyList)
        _moneyQueue.push_back(label);
}

void UIManager::SetCounters() {
    framework::DataContainer& data = SavedData();
    StartCounter(_meatCounterTween, *_meatCounter, 0, data.Meat(), 1.f);
    StartCounter(_moneyCounterTween, *_moneyCounter, 0, data.Money(), 1.f);
}

void UIManager::ChangeMeatCount(int value) {
    framework::DataContainer& data = SavedData();
    const int meat = data.Meat();
    const std::optional<int> sum = AmountSum(meat, value);
    if (!sum) {
        engine::Log::Warning("Not enough meat!");
        return;
    }
    StartCounter(_meatCounterTween, *_meatCounter, meat, *sum, 1.f);
    data.SetMeat(*sum);
}

void UIManager::ChangeMoneyCount(int value, float duration) {
    framework::DataContainer& data = SavedData();
    const int money = data.Money();
    const std::optional<int> sum = AmountSum(money, value);
    if (!sum) {
        engine::Log::Warning("Not enough money!");
        return;
    }
    StartCounter(_moneyCounterTween, *_moneyCounter, money, *sum, duration);
    data.SetMoney(*sum);
}

void UIManager::ChangeMoneyFromTo(int from, int to, float duration) {
    StartCounter(_moneyCounterTween, *_moneyCounter, from, to, duration);
}

void UIManager::StartCounter(engine::TweenHandle& running, engine::Text& label, int from, int to,
                             float duration) {
    running.Kill(false);
    engine::Text* target = &label;
    running =
        engine::Tweens(GetWorld()).Counter(label, from, to, duration, [target](const std::string& text) {
            target->SetText(text);
        });
}

void UIManager::MoneyFeedback(float value, std::string sign) {
    // Callers pace their labels so that the pool rarely runs dry; a label too many is dropped.
    if (_moneyQueue.empty()) return;
    engine::Ref<MoneyFeedbackUI> label = _moneyQueue.front();
    _moneyQueue.pop_front();

    engine::GameObject& object = label->GetGameObject();
    engine::RectTransform& rect = *label->Rect();
    engine::Text& text = *label->Text();
    object.SetActive(false);
    text.SetText(std::move(sign) + GeneralNumber(value));

    engine::Transform& transform = rect.GetTransform();
    const glm::vec3 fullScale = transform.LocalScale();
    transform.SetLocalScale(glm::vec3(0.f));
    object.SetActive(true);

    const glm::vec2 at = _moneyFeedbackPosition->AnchoredPosition();
    const int offset = GetWorld().Rng().Range(-50, 50);
    rect.SetAnchoredPosition({at.x + static_cast<float>(offset), at.y});
    transform.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));

    PopUp(GetWorld(), text, rect, fullScale, _moneyYOffset, _moneyDuration).OnComplete([this, label] {
        ReturnMoneyLabel(label);
    });
}

void UIManager::ReturnMoneyLabel(engine::Ref<MoneyFeedbackUI> label) {
    if (!label) return;
    label->GetGameObject().SetActive(false);
    // Opaque again before it is queued, so that its next use starts visible.
    label->Text()->SetAlpha(1.f);
    _moneyQueue.push_back(std::move(label));
}

void UIManager::MeatFeedback(float value, std::string sign) {
    engine::World& world = GetWorld();
    engine::Transform& panel = _uiPanel->GetTransform();
    // A finished pop-up serves again (one is shown for every kill); a new one is cloned only
    // when every earlier one is still rising.
    engine::GameObject* popUp = nullptr;
    while (!popUp && !_freeMeatPopUps.empty()) {
        popUp = _freeMeatPopUps.back().Get();
        _freeMeatPopUps.pop_back();
    }
    if (!popUp) {
        popUp = world.Instantiate(*_meatFeedbackTemplate, glm::vec3(0.f), panel.Rotation(),
                                  &panel.GetGameObject());
        popUp->SetActive(false);
        _meatPopUpScale = popUp->GetTransform().LocalScale();
    }

    // The pop-up is inactive here, so only its root object is searched for the label.
    engine::Text* text = popUp->GetComponent<engine::Text>();
    engine::RectTransform* rect = popUp->GetComponent<engine::RectTransform>();
    if (!text || !rect) {
        world.Destroy(popUp);
        throw engine::NullReferenceError();
    }
    text->SetText(std::move(sign) + GeneralNumber(value));
    // A pop-up served again starts as a fresh clone would: the template's alpha and scale.
    const engine::Text* original = _meatFeedbackTemplate->GetComponent<engine::Text>();
    if (original) text->SetAlpha(original->Alpha());

    engine::Transform& transform = popUp->GetTransform();
    const glm::vec3 fullScale = _meatPopUpScale;
    transform.SetLocalScale(glm::vec3(0.f));
    popUp->SetActive(true);

    // Beside the ones still rising: the first in the middle, then right, then left.
    const int inRow = _meatPopUpsRising++ % kMeatPopUpPlaces;
    const float place = static_cast<float>(inRow == 2 ? -1 : inRow);
    rect->SetAnchoredPosition(_meatFeedbackPosition->AnchoredPosition() +
                              glm::vec2(place * kMeatPopUpSpacing, 0.f));
    transform.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));

    engine::Ref<engine::GameObject> shown(popUp);
    engine::Ref<UIManager> self(this);
    PopUp(world, *text, *rect, fullScale, _meatYOffset, _meatDuration).OnComplete([self, shown] {
        if (self) --self->_meatPopUpsRising;
        if (!shown) return;
        shown->SetActive(false);
        if (self)
            self->_freeMeatPopUps.push_back(shown);
        else
            shown->GetWorld().Destroy(shown.Get());
    });
}

}  // namespace game
