#pragma once
// Where the world is heard from: positioned sources are panned and attenuated relative to this
// object (put it on the main camera). With several enabled listeners the first one enabled
// hears; with none, the world's origin does.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
