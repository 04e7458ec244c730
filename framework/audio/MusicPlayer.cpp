#include "framework/audio/MusicPlayer.h"

#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioStream.h"
#include "framework/audio/AudioStreamExtensions.h"

namespace framework {

void MusicPlayer::OnEnable() {
    IAudioGroup* music = engine::Ref<IAudioGroupManager>(AudioGroupManager::Instance())->MusicGroup();
    // The pooled stream is handed to other sounds once it is back in the pool, so the reference
    // is dropped the moment it completes.
    _stream = AudioStream::Play(
        _clip, {.group = music, .loop = true, .onComplete = [self = engine::Ref<MusicPlayer>(this)] {
                    if (self) self->_stream = nullptr;
                }});
}

void MusicPlayer::OnDisable() {
    if (_stream) AudioStreamExtensions::Stop(_stream);
}

}  // namespace framework
