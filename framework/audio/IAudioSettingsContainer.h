#pragma once
#include "framework/audio/IAudioSettingsLayer.h"

namespace framework {

/// Anything that owns a settings layer: a stream, a group, the master settings.
class IAudioSettingsContainer {
public:
    virtual ~IAudioSettingsContainer() = default;
    /// The owner's layer; always an AudioSettingsLayer.
    virtual IAudioSettingsLayer& Settings() = 0;
};

}  // namespace framework
