/*
 * Turns changes in the stored money into sounds and haptic pulses, and gives each button found at
 * start a click. Update compares the money with the previous frame's amount, and Play spaces out
 * repeats using a start time kept per sound. The button handlers capture this object, so OnDestroy
 * removes them from the buttons that still exist.
 */
#include "game/territory/GameFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/data/DataManager.h"
#include "game/core/Haptics.h"
#include "game/core/SceneSingleton.h"

namespace game {
namespace {

// Seconds of real time between two of the same sound, so that a purchase paid in many small
// steps ticks rather than roars.
constexpr double kCoinSpacing = 0.12;
constexpr double kTillSpacing = 0.6;
constexpr double kStepPulseSpacing = 0.25;

}  // namespace

engine::Ref<GameFeedback> GameFeedback::_instance;

GameFeedback* GameFeedback::Instance() {
    return FindSceneSingleton(_instance);
}

void GameFeedback::Start() {
    // Every button of the scene, shown or not, clicks when pressed.
    for (engine::Button* button : GetWorld().FindObjectsOfType<engine::Button>(true)) {
        _buttons.emplace_back(button, button->OnClick().Add([this] {
            _click.Play({.overrideGroupFlags = framework::OverrideAudioSettingsFlag::Pause});
        }));
    }
}

void GameFeedback::OnDestroy() {
    for (auto& [button, id] : _buttons)
        if (engine::Button* live = button.Get()) live->OnClick().Remove(id);
    _buttons.clear();
}

void GameFeedback::Play(const framework::SoundEffect& sound, double& lastStart, double now, double spacing) {
    // A negative start time means not played yet. A refused call leaves the time alone: with 0.12
    // s spacing, a coin at 10.00 s blocks one at 10.10 s but not one at 10.15 s.
    if (lastStart >= 0.0 && now - lastStart < spacing) return;
    lastStart = now;
    sound.Play();
}

void GameFeedback::Update() {
    framework::DataManager* data = framework::DataManager::Instance();
    if (!data) return;
    const int money = data->DataContainer().Money();
    const double now = GetWorld().GetTime().RealTimeSinceStart();
    // Empty until the first frame with data, so the balance a run begins with makes no sound.
    if (_money && money != *_money) {
        Play(_coin, _lastCoin, now, kCoinSpacing);
        if (money > *_money) {
            Play(_till, _lastTill, now, kTillSpacing);
        } else if (_lastStep < 0.0 || now - _lastStep >= kStepPulseSpacing) {
            _lastStep = now;
            Pulse(framework::TapticType::ImpactLight);
        }
    }
    _money = money;
}

void GameFeedback::AreaOpened() {
    _fanfare.Play();
    Pulse(framework::TapticType::NotificationSuccess);
}

}  // namespace game
