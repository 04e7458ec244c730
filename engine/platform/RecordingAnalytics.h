#pragma once
// An analytics back end that keeps its design events in memory: the one a run that saves
// nothing gets, and the one tests read. Initialisation behaves as on the desktop back end: it
// completes during a later Update and can be delayed or failed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/SimulatedStartup.h"

namespace engine {

class RecordingAnalytics : public AnalyticsBackend {
public:
    /// Does nothing once initialised or while a request is pending.
    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    /// Records the event once initialised; before that it is dropped with a warning.
    void SendDesignEvent(std::string_view eventName) override;
    void Update() override { _startup.Update(); }

    /// For tests: initialisations complete only in the (updates + 1)-th Update after the request.
    void SetInitDelay(int updates) { _startup.SetDelay(updates); }
    /// For tests: the next `count` initialisations fail.
    void FailNextInitializations(int count) { _startup.FailNext(count); }

    /// Every accepted event name, oldest first.
    const std::vector<std::string>& Events() const { return _events; }

private:
    SimulatedStartup _startup;
    bool _initialized = false;
    std::vector<std::string> _events;
};

}  // namespace engine
