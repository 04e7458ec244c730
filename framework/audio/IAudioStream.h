#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "framework/audio/IAudioSettingsContainer.h"
#include "framework/audio/OverrideAudioSettingsFlag.h"

namespace framework {

class IAudioGroup;

/// The read side of one sound being played.
class IAudioStream : public IAudioSettingsContainer {
public:
    /// The caller's identifier for group lookups; none when not given.
    virtual const std::optional<std::string>& ID() const = 0;
    virtual bool Loop() const = 0;
    virtual std::shared_ptr<engine::AudioClip> Clip() const = 0;
    /// The group the stream belongs to, or none.
    virtual IAudioGroup* Group() const = 0;
    virtual OverrideAudioSettingsFlag OverrideGroupFlags() const = 0;
};

}  // namespace framework
