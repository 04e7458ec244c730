#include "framework/audio/SoundEffect.h"

#include "framework/audio/AudioStreamManager.h"

namespace framework {

engine::Ref<IAudioStream> SoundEffect::Play(AudioStream::PlayOptions options) const {
    // Without the boot's stream manager there is no layer to play through, hence no sound.
    if (!clip || !AudioStreamManager::Instance()) return nullptr;
    options.volume = volume;
    return AudioStream::Play(clip, std::move(options));
}

}  // namespace framework
