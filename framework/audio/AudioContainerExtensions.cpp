#include "framework/audio/AudioContainerExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace framework::AudioContainerExtensions {

AudioSettingsLayer* LayerOf(const engine::Ref<IAudioSettingsContainer>& container) {
    IAudioSettingsContainer* live = container.Get();
    if (!live) {
        engine::Log::Warning("Container not found.");
        return nullptr;
    }
    // Every layer in the system is an AudioSettingsLayer; anything else is a programming error.
    return &dynamic_cast<AudioSettingsLayer&>(live->Settings());
}

}  // namespace framework::AudioContainerExtensions
