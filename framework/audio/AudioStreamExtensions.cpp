/*
 * Free functions that act on a stream held by handle. Each one resolves the handle afresh through
 * a shared lookup, which logs and yields null when the handle is empty, and then forwards to the
 * concrete stream. The setters return the given handle either way, so calls can be nested.
 */
#include "framework/audio/AudioStreamExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "framework/audio/AudioStream.h"

namespace framework::AudioStreamExtensions {
namespace {

/// The stream as the one implementation, or none (with the warning) when the handle is empty.
AudioStream* Found(const StreamRef& stream) {
    IAudioStream* live = stream.Get();
    if (!live) {
        engine::Log::Warning("Stream not found.");
        return nullptr;
    }
    // The cast is to a reference, so a live stream of another class raises std::bad_cast instead
    // of passing for an empty handle.
    return &dynamic_cast<AudioStream&>(*live);
}

}  // namespace

StreamRef SetID(const StreamRef& stream, std::optional<std::string> id) {
    if (AudioStream* s = Found(stream)) s->SetID(std::move(id));
    return stream;
}

StreamRef SetOnComplete(const StreamRef& stream, std::function<void()> callback) {
    if (AudioStream* s = Found(stream)) s->SetOnComplete(std::move(callback));
    return stream;
}

StreamRef SetOverrideGroupFlags(const StreamRef& stream, OverrideAudioSettingsFlag flags) {
    if (AudioStream* s = Found(stream)) s->SetOverrideGroupFlags(flags);
    return stream;
}

void Stop(const StreamRef& stream) {
    if (AudioStream* s = Found(stream)) s->Stop();
}

}  // namespace framework::AudioStreamExtensions
