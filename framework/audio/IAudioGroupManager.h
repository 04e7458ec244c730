#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace framework {

class IAudioGroup;
class IAudioStream;

/// All groups, made on demand by name, and stream lookups across them in creation order. The
/// list lookups never answer null: nothing found (or a null argument) is an empty list.
class IAudioGroupManager {
public:
    virtual ~IAudioGroupManager() = default;

    virtual IAudioGroup* DefaultGroup() const = 0;
    virtual IAudioGroup* MusicGroup() const = 0;
    /// The group with that identifier, made now if there is none yet; none for a null id.
    virtual IAudioGroup* GetGroup(const std::optional<std::string>& id) = 0;
    virtual IAudioStream* GetStream(const std::optional<std::string>& id) const = 0;
    virtual IAudioStream* GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) const = 0;
    virtual IAudioStream* GetStreamByClip(const std::optional<std::string>& clipName) const = 0;
    virtual std::vector<IAudioStream*> GetStreams(const std::optional<std::string>& id) const = 0;
    virtual std::vector<IAudioStream*> GetStreamsByClip(
        const std::shared_ptr<engine::AudioClip>& clip) const = 0;
    virtual std::vector<IAudioStream*> GetStreamsByClip(const std::optional<std::string>& clipName) const = 0;
};

}  // namespace framework
