#include "framework/audio/AudioStreamExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/audio/AudioStream.h"

namespace framework::AudioStreamExtensions {
namespace {

/// The stream as the one implementation, or none (with the warning) when there is no live one.
AudioStream* Found(IAudioStream* stream) {
    if (!stream || !engine::LifeTokenOf(stream)->alive) {
        engine::Log::Warning("Stream not found.");
        return nullptr;
    }
    return &dynamic_cast<AudioStream&>(*stream);
}

}  // namespace

IAudioStream* SetID(IAudioStream* stream, std::optional<std::string> id) {
    if (AudioStream* s = Found(stream)) s->SetID(std::move(id));
    return stream;
}

IAudioStream* SetOnComplete(IAudioStream* stream, std::function<void()> callback) {
    if (AudioStream* s = Found(stream)) s->SetOnComplete(std::move(callback));
    return stream;
}

IAudioStream* SetOverrideGroupFlags(IAudioStream* stream, OverrideAudioSettingsFlag flags) {
    if (AudioStream* s = Found(stream)) s->SetOverrideGroupFlags(flags);
    return stream;
}

void Stop(IAudioStream* stream) {
    if (AudioStream* s = Found(stream)) s->Stop();
}

}  // namespace framework::AudioStreamExtensions
