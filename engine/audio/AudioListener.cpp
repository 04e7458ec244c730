/*
 * Adds each enabled listener to the world's device and takes it out again when disabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

void AudioListener::OnEnable() {
    AudioDevice::Of(GetWorld()).AddListener(*this);
}

void AudioListener::OnDisable() {
    AudioDevice::Of(GetWorld()).RemoveListener(*this);
}

}  // namespace engine
