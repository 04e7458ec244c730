#pragma once
// Operations on a stream held through its handle. An empty handle (none, or a destroyed stream)
// logs "Stream not found." and changes nothing; the returning ones return the handle they were
// given.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "framework/audio/IAudioStream.h"
#include "framework/audio/OverrideAudioSettingsFlag.h"

namespace framework::AudioStreamExtensions {

using StreamRef = engine::Ref<IAudioStream>;

StreamRef SetID(const StreamRef& stream, std::optional<std::string> id);
StreamRef SetOnComplete(const StreamRef& stream, std::function<void()> callback);
StreamRef SetOverrideGroupFlags(const StreamRef& stream, OverrideAudioSettingsFlag flags);
void Stop(const StreamRef& stream);

}  // namespace framework::AudioStreamExtensions
