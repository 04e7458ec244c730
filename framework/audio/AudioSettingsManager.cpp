#include "framework/audio/AudioSettingsManager.h"

#include "engine/core/World.h"
#include "framework/audio/AudioContainerExtensions.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/core/PersistentSingleton.h"
#include "framework/data/DataManager.h"

namespace framework {
namespace {

/// The saved values; the data manager outlives every change made while the game runs, so a
/// change after it is gone (while the world is torn down) is not saved.
DataContainer* SavedValues() {
    DataManager* data = DataManager::Instance();
    return data ? &data->DataContainer() : nullptr;
}

}  // namespace

engine::Ref<AudioSettingsManager> AudioSettingsManager::_instance;

void AudioSettingsManager::Awake() {
    engine::World& world = GetWorld();
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::Destroy)) return;
    _settings.SetWorld(&world);

    _musicGroup = engine::Ref<IAudioGroupManager>(AudioGroupManager::Instance())->MusicGroup();
    DataContainer& saved = engine::Ref<DataManager>(DataManager::Instance())->DataContainer();
    // Loaded before subscribing, so that loading writes nothing back.
    AudioContainerExtensions::SetVolume(_musicGroup, saved.MusicVolume());
    _settings.SetVolume(saved.MasterVolume());
    _settings.OnVolumeChanged().Add([](float v) {
        if (DataContainer* values = SavedValues()) values->SetMasterVolume(v);
    });
    _musicHandler = _musicGroup->Settings().OnVolumeChanged().Add([](float v) {
        if (DataContainer* values = SavedValues()) values->SetMusicVolume(v);
    });
}

void AudioSettingsManager::OnDestroy() {
    if (_musicGroup) _musicGroup->Settings().OnVolumeChanged().Remove(_musicHandler);
}

}  // namespace framework
