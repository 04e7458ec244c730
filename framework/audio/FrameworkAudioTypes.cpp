/*
 * Binds the audio component classes to the string names they are registered under. The strings are
 * separate literals, so renaming a class leaves its registered name unchanged.
 */
#include "framework/audio/FrameworkAudioTypes.h"

#include "engine/core/Reflection.h"
#include "framework/audio/AudioButton.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioSettingsManager.h"
#include "framework/audio/AudioStream.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/audio/MusicPlayer.h"

namespace framework {

void RegisterFrameworkAudioTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<AudioGroupManager>("AudioGroupManager");
    registry.RegisterComponent<AudioSettingsManager>("AudioSettingsManager");
    registry.RegisterComponent<AudioStreamManager>("AudioStreamManager");
    // The stream manager puts this component on the template its pool is built from, so pooled
    // playback involves this type too.
    registry.RegisterComponent<AudioStream>("AudioStream");
    registry.RegisterComponent<AudioButton>("AudioButton");
    registry.RegisterComponent<MusicPlayer>("MusicPlayer");
}

}  // namespace framework
