#pragma once
// Forwards requests for haptic pulses to the back end named in the settings.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/core/TapticClient.h"

namespace framework {

class TapticManager final : public engine::Component {
public:
    /// The live manager; none when haptics are switched off in the settings.
    static TapticManager* Instance() { return _instance.Get(); }

    void Awake() override;

    /// Plays the pulse through the back end; dropped while the settings switch haptics off
    /// (read at each call) or when there is no live back end.
    void Call(TapticType tapticType);

private:
    engine::Ref<TapticClient> _tapticClient;
    static engine::Ref<TapticManager> _instance;
};

}  // namespace framework
