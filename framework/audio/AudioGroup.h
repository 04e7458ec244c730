#pragma once
// A group of streams with one settings layer acting on all of them. Streams join and leave by
// themselves (AudioStream::SetGroup). Owned by the group manager; a reference to a group reads
// as empty once the manager is gone.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/IAudioGroup.h"

namespace framework {

class AudioGroup final : public engine::Object, public IAudioGroup {
public:
    explicit AudioGroup(std::string id) : _id(std::move(id)) {}

    const std::string& ID() const override { return _id; }
    AudioSettingsLayer& Settings() override { return _settings; }

    /// Appends a member (no duplicate check). Called by streams only.
    void Add(IAudioStream* stream);
    /// Removes the first occurrence; true if there was one. Called by streams only.
    bool Remove(IAudioStream* stream);

    IAudioStream* GetStream(const std::optional<std::string>& id) const override;
    IAudioStream* GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) const override;
    IAudioStream* GetStreamByClip(const std::optional<std::string>& clipName) const override;
    std::optional<std::vector<IAudioStream*>> GetStreams(const std::optional<std::string>& id) const override;
    std::optional<std::vector<IAudioStream*>> GetStreamsByClip(
        const std::shared_ptr<engine::AudioClip>& clip) const override;
    std::optional<std::vector<IAudioStream*>> GetStreamsByClip(
        const std::optional<std::string>& clipName) const override;

private:
    std::string _id;
    std::vector<IAudioStream*> _streams;
    AudioSettingsLayer _settings;
};

}  // namespace framework
