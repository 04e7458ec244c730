/*
 * Connects the settings buttons and switches to the audio managers and the saved data. A step
 * press reads the current volume from its audio manager, moves it to a neighbouring tenth, sets
 * it, then redraws from the saved values, so the setting must come before the showing. A switch
 * sets full or silent and refreshes only the percentages. Opening and closing also take and
 * release a pause hold under one owner name.
 */
#include "game/territory/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "framework/audio/AudioContainerExtensions.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioSettingsManager.h"
#include "framework/audio/IAudioGroup.h"
#include "framework/core/TimeManager.h"
#include "framework/data/DataManager.h"

namespace game {
namespace {

constexpr float kOn = 1.f;
constexpr float kOff = 0.f;
constexpr int kStepsPerVolume = 10;
// The name under which the open panel holds the game's pause.
constexpr const char* kPauseOwner = "SettingsPanel";

void HoldPause(bool held) {
    if (framework::ITimeManager* time = framework::TimeManager::Instance())
        time->HoldPause(kPauseOwner, held);
}

framework::IAudioGroup* MusicGroup() {
    framework::IAudioGroupManager* groups = framework::AudioGroupManager::Instance();
    return groups ? groups->MusicGroup() : nullptr;
}

}  // namespace

// Rounds to whole tenths before stepping, so an in-between volume lands on the grid: 0.34 with one
// step up becomes 3 + 1 = 4, giving 0.4. The second clamp stops a step past either end, and NaN is
// replaced first because clamp would let it through.
float SettingsPanel::SteppedVolume(float volume, int steps) {
    if (std::isnan(volume)) volume = kOn;
    const float tenths =
        std::round(std::clamp(volume, kOff, kOn) * kStepsPerVolume) + static_cast<float>(steps);
    return std::clamp(tenths, 0.f, static_cast<float>(kStepsPerVolume)) / kStepsPerVolume;
}

// Zero steps gives the same rounding as a press, so 0.34 reads "30%".
std::string SettingsPanel::VolumeText(float volume) {
    return std::to_string(static_cast<int>(std::lround(SteppedVolume(volume, 0) * 100.f))) + "%";
}

// The open and close buttons must be set; any step button may be missing. Ending with Close puts
// the panel away whatever state the scene left it in.
void SettingsPanel::Start() {
    _openHandler = _openButton->OnClick().Add([this] { Open(); });
    _closeHandler = _closeButton->OnClick().Add([this] { Close(); });
    const std::array<engine::Button*, 4> steps{_musicDown.Get(), _musicUp.Get(), _soundDown.Get(),
                                               _soundUp.Get()};
    // Paired with the buttons by index, so both arrays must keep the same order, as must the one
    // in OnDestroy.
    const std::array<std::function<void()>, 4> actions{[this] { StepMusic(-1); }, [this] { StepMusic(1); },
                                                       [this] { StepSound(-1); }, [this] { StepSound(1); }};
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i]) _stepHandlers[i] = steps[i]->OnClick().Add(actions[i]);
    Close();
}

void SettingsPanel::OnDestroy() {
    if (engine::Button* button = _openButton.Get()) button->OnClick().Remove(_openHandler);
    if (engine::Button* button = _closeButton.Get()) button->OnClick().Remove(_closeHandler);
    const std::array<engine::Button*, 4> steps{_musicDown.Get(), _musicUp.Get(), _soundDown.Get(),
                                               _soundUp.Get()};
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i]) steps[i]->OnClick().Remove(_stepHandlers[i]);
    // Destroyed while open, the panel would otherwise leave its pause hold behind.
    HoldPause(false);
}

void SettingsPanel::Open() {
    // Activated first: a switch finds its parts (and resets itself) when it first wakes.
    _panel->SetActive(true);
    HoldPause(true);
    ShowVolumes();
}

void SettingsPanel::Close() {
    _panel->SetActive(false);
    HoldPause(false);
}

void SettingsPanel::ShowVolumes() {
    const framework::DataContainer& saved =
        engine::Ref<framework::DataManager>(framework::DataManager::Instance())->DataContainer();
    _onMusicShown.Invoke(saved.MusicVolume() > 0.f);
    _onSoundShown.Invoke(saved.MasterVolume() > 0.f);
    _onVibrationShown.Invoke(saved.Vibration());
    ShowPercentages();
}

void SettingsPanel::ShowPercentages() {
    const framework::DataContainer& saved =
        engine::Ref<framework::DataManager>(framework::DataManager::Instance())->DataContainer();
    if (_musicValue) _musicValue->SetText(VolumeText(saved.MusicVolume()));
    if (_soundValue) _soundValue->SetText(VolumeText(saved.MasterVolume()));
}

// Full volume, not the earlier one: music at 0.4 switched off and on again comes back at 1.
void SettingsPanel::MusicOn() {
    SetMusic(kOn);
    ShowPercentages();
}

void SettingsPanel::MusicOff() {
    SetMusic(kOff);
    ShowPercentages();
}

void SettingsPanel::SoundOn() {
    SetSound(kOn);
    ShowPercentages();
}

void SettingsPanel::SoundOff() {
    SetSound(kOff);
    ShowPercentages();
}

void SettingsPanel::VibrationOn() {
    SetVibration(true);
}

void SettingsPanel::VibrationOff() {
    SetVibration(false);
}

// Redraws the switches too, since a step can cross zero: from 0.1 down to 0 shows music as off.
void SettingsPanel::StepMusic(int steps) {
    SetMusic(SteppedVolume(MusicVolume(), steps));
    ShowVolumes();
}

void SettingsPanel::StepSound(int steps) {
    SetSound(SteppedVolume(SoundVolume(), steps));
    ShowVolumes();
}

// Without a music group the volume counts as full, so a step down computes 0.9.
float SettingsPanel::MusicVolume() {
    framework::IAudioGroup* music = MusicGroup();
    return music ? music->Settings().Volume() : kOn;
}

float SettingsPanel::SoundVolume() {
    framework::IAudioSettingsManager* master = framework::AudioSettingsManager::Instance();
    return master ? master->Settings().Volume() : kOn;
}

void SettingsPanel::SetMusic(float volume) {
    framework::AudioContainerExtensions::SetVolume(MusicGroup(), volume);
}

void SettingsPanel::SetVibration(bool on) {
    if (framework::DataManager* data = framework::DataManager::Instance())
        data->DataContainer().SetVibration(on);
}

void SettingsPanel::SetSound(float volume) {
    framework::AudioContainerExtensions::SetVolume(framework::AudioSettingsManager::Instance(), volume);
}

}  // namespace game
