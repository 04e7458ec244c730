#include "game/territory/SettingsPanel.h"

#include "framework/audio/AudioContainerExtensions.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioSettingsManager.h"
#include "framework/audio/IAudioGroup.h"
#include "framework/data/DataManager.h"

namespace game {
namespace {

constexpr float kOn = 1.f;
constexpr float kOff = 0.f;

}  // namespace

void SettingsPanel::Start() {
    _openHandler = _openButton->OnClick().Add([this] { Open(); });
    _closeHandler = _closeButton->OnClick().Add([this] { Close(); });
    _musicSwitch->SwitchOn.Add([] { SetMusic(true); });
    _musicSwitch->SwitchOff.Add([] { SetMusic(false); });
    _soundSwitch->SwitchOn.Add([] { SetSound(true); });
    _soundSwitch->SwitchOff.Add([] { SetSound(false); });
    Close();
}

void SettingsPanel::OnDestroy() {
    if (engine::Button* button = _openButton.Get()) button->OnClick().Remove(_openHandler);
    if (engine::Button* button = _closeButton.Get()) button->OnClick().Remove(_closeHandler);
}

void SettingsPanel::Open() {
    // Activated first: a switch finds its parts (and resets itself) when it first wakes.
    _panel->SetActive(true);
    const framework::DataContainer& saved =
        engine::Ref<framework::DataManager>(framework::DataManager::Instance())->DataContainer();
    _musicSwitch->Setup(saved.MusicVolume() > 0.f);
    _soundSwitch->Setup(saved.MasterVolume() > 0.f);
}

void SettingsPanel::Close() {
    _panel->SetActive(false);
}

void SettingsPanel::SetMusic(bool on) {
    framework::IAudioGroupManager* groups = framework::AudioGroupManager::Instance();
    framework::AudioContainerExtensions::SetVolume(groups ? groups->MusicGroup() : nullptr, on ? kOn : kOff);
}

void SettingsPanel::SetSound(bool on) {
    framework::AudioContainerExtensions::SetVolume(framework::AudioSettingsManager::Instance(),
                                                   on ? kOn : kOff);
}

}  // namespace game
