#pragma once
// The master settings layer, over every stream. Loads the master volume and the music group's
// volume from the saved values at creation and saves each later change of either at once.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/IAudioSettingsContainer.h"

namespace framework {

class IAudioGroup;

class IAudioSettingsManager : public IAudioSettingsContainer {};

class AudioSettingsManager final : public engine::Component, public IAudioSettingsManager {
public:
    static IAudioSettingsManager* Instance() { return _instance.Get(); }

    /// The master layer; change it with AudioContainerExtensions on Instance().
    AudioSettingsLayer& Settings() override { return _settings; }

    /// Needs the group manager and the data manager, which the boot makes first.
    void Awake() override;
    void OnDestroy() override;

private:
    static engine::Ref<AudioSettingsManager> _instance;
    AudioSettingsLayer _settings;
    engine::Ref<IAudioGroup> _musicGroup;
    engine::Event<float>::HandlerId _musicHandler = 0;
};

}  // namespace framework
