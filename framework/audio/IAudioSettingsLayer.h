#pragma once
#include "engine/core/Event.h"

namespace framework {

/// The read side of a settings layer: its three values and their change events. Changes go
/// through AudioSettingsLayer itself or through AudioContainerExtensions.
class IAudioSettingsLayer {
public:
    virtual ~IAudioSettingsLayer() = default;

    virtual float Volume() const = 0;
    virtual bool Mute() const = 0;
    virtual bool Pause() const = 0;
    /// Raised with the new volume, after it is stored.
    virtual engine::Event<float>& OnVolumeChanged() = 0;
    /// Raised with the new mute flag, after it is stored.
    virtual engine::Event<bool>& OnMute() = 0;
    /// Raised with the new pause flag, after it is stored.
    virtual engine::Event<bool>& OnPause() = 0;
};

}  // namespace framework
