#pragma once
// A sound as the scene sets it up: a clip and the volume it plays at. Playing it takes a pooled
// stream, so the sound passes through its stream's, its group's and the master layer like every
// other: the master volume at 0 or a paused "Default" group silences it too.
//
//   "_shot": {"clip": "Shot", "volume": 0.9}
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "framework/audio/AudioStream.h"
#include "framework/audio/IAudioStream.h"

namespace framework {

struct SoundEffect {
    static void Reflect(auto& type) {
        type.Field("clip", &SoundEffect::clip).Field("volume", &SoundEffect::volume);
    }

    /// Plays the clip on a pooled stream with `volume` as the stream's own volume; the other
    /// options as given ("Default" group unless one is named). None without a clip or without
    /// the stream manager.
    engine::Ref<IAudioStream> Play(AudioStream::PlayOptions options = {}) const;

    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.f;
};

}  // namespace framework
