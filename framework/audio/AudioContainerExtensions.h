#pragma once
// Changes to the layer of anything that has one (stream, group, master settings). Each takes the
// container's handle (engine::Ref, the audio API's one way to hold a container; a pointer just
// looked up, such as AudioSettingsManager::Instance(), converts to one at the call) and returns it
// so that calls chain. An empty handle (none, or a destroyed container) logs "Container not
// found." and changes nothing.
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/IAudioSettingsContainer.h"

namespace framework::AudioContainerExtensions {

using ContainerRef = engine::Ref<IAudioSettingsContainer>;

/// The container's layer, or none (with the warning) when the handle is empty.
AudioSettingsLayer* LayerOf(const ContainerRef& container);

ContainerRef SetVolume(const ContainerRef& container, float volume);
ContainerRef SetMute(const ContainerRef& container, bool mute);
ContainerRef SetPause(const ContainerRef& container, bool pause);
/// Starts the layer's volume tween, then hands its handle to `tweenerAction` (if any).
ContainerRef TweenVolume(const ContainerRef& container, float volume, float duration,
                         const std::function<void(engine::TweenHandle&)>& tweenerAction = nullptr);
ContainerRef StopTween(const ContainerRef& container);

}  // namespace framework::AudioContainerExtensions
