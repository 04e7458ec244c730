#include "engine/audio/AudioRegistration.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) {
    // Registration hands back the type read-only; the loader is part of setting the type up.
    auto& clip = registry.RegisterAsset<AudioClip>("AudioClip");
    clip.SetLoader([](World& world, const std::string& name) -> std::shared_ptr<Asset> {
        return AudioClip::LoadSound(world, name);
    });
    registry.RegisterComponent<AudioSource>("AudioSource");
    registry.RegisterComponent<AudioListener>("AudioListener");
}

}  // namespace engine
