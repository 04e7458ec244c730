#pragma once
// Owns every audio group. Keeps "Music" and "Default" from its creation on, and pauses
// "Default" whenever the game is paused through the time manager.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/audio/AudioGroup.h"
#include "framework/audio/IAudioGroupManager.h"
#include "framework/core/TimeManager.h"

namespace framework {

class AudioGroupManager final : public engine::Component, public IAudioGroupManager {
public:
    struct Constants {
        static constexpr std::string_view MusicGroupID = "Music";
        static constexpr std::string_view DefaultGroupID = "Default";
    };

    static IAudioGroupManager* Instance() { return _instance.Get(); }

    /// Registers the one instance, makes the two well-known groups and follows the game's pause.
    void Awake() override;
    void OnDestroy() override;

    IAudioGroup* DefaultGroup() const override { return _defaultGroup; }
    IAudioGroup* MusicGroup() const override { return _musicGroup; }
    IAudioGroup* GetGroup(const std::optional<std::string>& id) override;
    IAudioStream* GetStream(const std::optional<std::string>& id) const override;
    IAudioStream* GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) const override;
    IAudioStream* GetStreamByClip(const std::optional<std::string>& clipName) const override;
    std::vector<IAudioStream*> GetStreams(const std::optional<std::string>& id) const override;
    std::vector<IAudioStream*> GetStreamsByClip(
        const std::shared_ptr<engine::AudioClip>& clip) const override;
    std::vector<IAudioStream*> GetStreamsByClip(const std::optional<std::string>& clipName) const override;

private:
    static engine::Ref<AudioGroupManager> _instance;
    std::vector<std::unique_ptr<AudioGroup>> _groups;
    AudioGroup* _musicGroup = nullptr;
    AudioGroup* _defaultGroup = nullptr;
    engine::Ref<ITimeManager> _timeManager;
    engine::Event<bool>::HandlerId _pauseHandler = 0;
};

}  // namespace framework
