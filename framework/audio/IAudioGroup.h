#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "framework/audio/IAudioSettingsContainer.h"

namespace framework {

class IAudioStream;

/// A named set of streams sharing one settings layer. Lookups compare strings exactly; a null
/// argument finds nothing (none, or a null list for the list lookups).
class IAudioGroup : public IAudioSettingsContainer {
public:
    virtual const std::string& ID() const = 0;
    /// The first member with that identifier.
    virtual IAudioStream* GetStream(const std::optional<std::string>& id) const = 0;
    /// The first member playing that very clip.
    virtual IAudioStream* GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) const = 0;
    /// The first member whose clip has that name; members without a clip never match.
    virtual IAudioStream* GetStreamByClip(const std::optional<std::string>& clipName) const = 0;
    /// Every member with that identifier, in joining order.
    virtual std::optional<std::vector<IAudioStream*>> GetStreams(
        const std::optional<std::string>& id) const = 0;
    virtual std::optional<std::vector<IAudioStream*>> GetStreamsByClip(
        const std::shared_ptr<engine::AudioClip>& clip) const = 0;
    virtual std::optional<std::vector<IAudioStream*>> GetStreamsByClip(
        const std::optional<std::string>& clipName) const = 0;
};

}  // namespace framework
