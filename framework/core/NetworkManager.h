#pragma once
// Reachability: can the device reach the internet right now. A routine probes without end:
// resolve the probe host, send one echo to its first address, wait for the reply or the
// time-out, record the answer, pause one second, probe again. Subscribers hear of changes only.
// No frame ever waits on the network: the lookup runs off the main thread and both it and the
// echo are polled once per frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace framework {

class NetworkManager final : public engine::Component {
public:
    /// The host probed unless a scene or the caller sets another.
    static constexpr const char* DefaultProbeHost = "google.com";
    /// A reply later than this after the request counts as none (real seconds).
    static constexpr double ReplyTimeoutSeconds = 4.999;
    /// The pause between two probes (game seconds).
    static constexpr float ProbePauseSeconds = 1.f;

    static void Reflect(auto& type) { type.Field("_probeHost", &NetworkManager::_probeHost); }

    static NetworkManager* Instance() { return _instance.Get(); }

    void Awake() override;

    /// The result of the last probe; false until one finds the network.
    bool HasConnection() const { return _hasConnection; }
    /// Raised with the new value whenever a probe's result differs from the last one.
    engine::Event<bool>& OnChangeInternetAvailability() { return _onChangeInternetAvailability; }

    const std::string& ProbeHost() const { return _probeHost; }
    /// Takes effect from the next probe on.
    void SetProbeHost(std::string host) { _probeHost = std::move(host); }
    /// How many probes have recorded a result since creation.
    int ProbeCount() const { return _probeCount; }

private:
    void SetHasConnection(bool value);
    engine::Routine ProbeRoutine();

    static engine::Ref<NetworkManager> _instance;
    bool _hasConnection = false;
    engine::Event<bool> _onChangeInternetAvailability;
    std::string _probeHost = DefaultProbeHost;
    int _probeCount = 0;
};

}  // namespace framework
