#include "framework/core/NetworkManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HostLookup.h"
#include "engine/platform/PingRequest.h"
#include "framework/core/PersistentSingleton.h"

namespace framework {

engine::Ref<NetworkManager> NetworkManager::_instance;

void NetworkManager::Awake() {
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::DeactivateAndDestroy)) return;
    StartRoutine(ProbeRoutine());
}

void NetworkManager::SetHasConnection(bool value) {
    if (value == _hasConnection) return;
    _hasConnection = value;
    _onChangeInternetAvailability.Invoke(value);
}

engine::Routine NetworkManager::ProbeRoutine() {
    const engine::Time& time = GetWorld().GetTime();
    // The waits are named locals: GCC 12 destroys a co_await temporary that holds a lambda twice
    // when it sits inside a branch.
    auto lookup = std::make_unique<engine::HostLookup>(_probeHost);
    engine::WaitUntil resolved{[&lookup] { return lookup->IsDone(); }};
    co_await std::move(resolved);

    std::unique_ptr<engine::PingRequest> ping;
    if (!lookup->Error().empty()) {
        engine::Log::Error("Cannot resolve " + lookup->HostName() + ": " + lookup->Error());
    } else if (!lookup->Addresses().empty()) {
        ping = std::make_unique<engine::PingRequest>(lookup->Addresses().front());
    }
    lookup.reset();
    const double sentAt = time.RealTimeSinceStart();
    engine::WaitUntil answered{[&ping, &time, sentAt] {
        return !ping || ping->IsDone() || time.RealTimeSinceStart() - sentAt > ReplyTimeoutSeconds;
    }};
    // A failed lookup or an empty address list counts as no connection without waiting.
    if (ping) co_await std::move(answered);
    SetHasConnection(ping && ping->Succeeded());
    ping.reset();
    ++_probeCount;

    co_await engine::WaitForSeconds{ProbePauseSeconds};
    StartRoutine(ProbeRoutine());
}

}  // namespace framework
