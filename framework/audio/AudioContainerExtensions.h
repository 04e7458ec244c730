#pragma once
// Changes to the layer of anything that has one (stream, group, master settings). Each returns
// the container it was given so that calls chain; a null (or destroyed) container logs
// "Container not found." and changes nothing.
#include <concepts>
#include <functional>

#include "engine/tween/TweenHandle.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/IAudioSettingsContainer.h"

namespace framework::AudioContainerExtensions {

/// The container's layer, or none (with the warning) when there is no live container.
AudioSettingsLayer* LayerOf(IAudioSettingsContainer* container);

template <std::derived_from<IAudioSettingsContainer> C>
C* SetVolume(C* container, float volume) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetVolume(volume);
    return container;
}

template <std::derived_from<IAudioSettingsContainer> C>
C* SetMute(C* container, bool mute) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetMute(mute);
    return container;
}

template <std::derived_from<IAudioSettingsContainer> C>
C* SetPause(C* container, bool pause) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetPause(pause);
    return container;
}

/// Starts the layer's volume tween, then hands its handle to `tweenerAction` (if any).
template <std::derived_from<IAudioSettingsContainer> C>
C* TweenVolume(C* container, float volume, float duration,
               const std::function<void(engine::TweenHandle&)>& tweenerAction = nullptr) {
    if (AudioSettingsLayer* layer = LayerOf(container)) {
        engine::TweenHandle tween = layer->TweenVolume(volume, duration);
        if (tweenerAction) tweenerAction(tween);
    }
    return container;
}

template <std::derived_from<IAudioSettingsContainer> C>
C* StopTween(C* container) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->StopTween();
    return container;
}

}  // namespace framework::AudioContainerExtensions
