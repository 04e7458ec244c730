/*
 * Each setter finds the container's settings layer, applies one change and returns the container
 * it was given, so calls can be chained. When the container is gone, a warning is logged, nothing
 * changes and the chain still continues.
 */
#include "framework/audio/AudioContainerExtensions.h"

#include "engine/core/Log.h"

namespace framework::AudioContainerExtensions {

AudioSettingsLayer* LayerOf(const ContainerRef& container) {
    IAudioSettingsContainer* live = container.Get();
    if (!live) {
        engine::Log::Warning("Container not found.");
        return nullptr;
    }
    // Every layer in the system is an AudioSettingsLayer; anything else is a programming error.
    return &dynamic_cast<AudioSettingsLayer&>(live->Settings());
}

ContainerRef SetVolume(const ContainerRef& container, float volume) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetVolume(volume);
    return container;
}

ContainerRef SetMute(const ContainerRef& container, bool mute) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetMute(mute);
    return container;
}

ContainerRef SetPause(const ContainerRef& container, bool pause) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetPause(pause);
    return container;
}

ContainerRef TweenVolume(const ContainerRef& container, float volume, float duration,
                         const std::function<void(engine::TweenHandle&)>& tweenerAction) {
    if (AudioSettingsLayer* layer = LayerOf(container)) {
        engine::TweenHandle tween = layer->TweenVolume(volume, duration);
        // Receives the handle once the tween exists. With no container it is not called, so a
        // completion callback set inside it would never run.
        if (tweenerAction) tweenerAction(tween);
    }
    return container;
}

ContainerRef StopTween(const ContainerRef& container) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->StopTween();
    return container;
}

}  // namespace framework::AudioContainerExtensions
