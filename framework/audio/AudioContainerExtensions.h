#pragma once
// Changes to the layer of anything that has one (stream, group, master settings). Each takes a
// handle (engine::Ref) or a pointer just looked up, and returns what it was given so that calls
// chain; an empty handle (none, or a destroyed container) logs "Container not found." and
// changes nothing. A handle is what to keep across frames: it reads empty once its container
// is destroyed.
#include <concepts>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/IAudioSettingsContainer.h"

namespace framework::AudioContainerExtensions {

/// The container's layer, or none (with the warning) when the handle is empty.
AudioSettingsLayer* LayerOf(const engine::Ref<IAudioSettingsContainer>& container);

/// A handle to a container or a pointer to one.
template <class H>
concept ContainerHandle = std::constructible_from < engine::Ref<IAudioSettingsContainer>,
const H& > ;

template <ContainerHandle H>
H SetVolume(const H& container, float volume) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetVolume(volume);
    return container;
}

template <ContainerHandle H>
H SetMute(const H& container, bool mute) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetMute(mute);
    return container;
}

template <ContainerHandle H>
H SetPause(const H& container, bool pause) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->SetPause(pause);
    return container;
}

/// Starts the layer's volume tween, then hands its handle to `tweenerAction` (if any).
template <ContainerHandle H>
H TweenVolume(const H& container, float volume, float duration,
              const std::function<void(engine::TweenHandle&)>& tweenerAction = nullptr) {
    if (AudioSettingsLayer* layer = LayerOf(container)) {
        engine::TweenHandle tween = layer->TweenVolume(volume, duration);
        if (tweenerAction) tweenerAction(tween);
    }
    return container;
}

template <ContainerHandle H>
H StopTween(const H& container) {
    if (AudioSettingsLayer* layer = LayerOf(container)) layer->StopTween();
    return container;
}

}  // namespace framework::AudioContainerExtensions
