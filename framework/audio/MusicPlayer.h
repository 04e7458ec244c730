#pragma once
// Plays the game's music while it is enabled: one looping pooled stream in the "Music" group,
// whose volume is the saved music volume. Disabling or destroying it stops the music.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/audio/IAudioStream.h"

namespace framework {

class MusicPlayer final : public engine::Component {
public:
    static void Reflect(auto& type) { type.Field("_clip", &MusicPlayer::_clip); }

    /// The music stream while it plays, else none.
    IAudioStream* Stream() const { return _stream.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<engine::AudioClip> _clip;
    engine::Ref<IAudioStream> _stream;
};

}  // namespace framework
