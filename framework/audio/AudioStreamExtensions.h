#pragma once
// Operations on a stream held through its interface. A null (or destroyed) stream logs
// "Stream not found." and changes nothing; the returning ones return the stream they were given.
#include <functional>
#include <optional>
#include <string>

#include "framework/audio/IAudioStream.h"
#include "framework/audio/OverrideAudioSettingsFlag.h"

namespace framework::AudioStreamExtensions {

IAudioStream* SetID(IAudioStream* stream, std::optional<std::string> id);
IAudioStream* SetOnComplete(IAudioStream* stream, std::function<void()> callback);
IAudioStream* SetOverrideGroupFlags(IAudioStream* stream, OverrideAudioSettingsFlag flags);
void Stop(IAudioStream* stream);

}  // namespace framework::AudioStreamExtensions
