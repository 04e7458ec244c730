#pragma once
// The social SDK back end on a desktop: there is no service behind it, so initialisation only
// takes its (settable) number of updates and succeeds unless told to fail.
#include <functional>

#include "engine/platform/SimulatedStartup.h"
#include "engine/platform/SocialBackend.h"

namespace engine {

class DesktopSocial : public SocialBackend {
public:
    void Initialize(std::function<void()> onComplete) override;
    bool IsInitialized() const override { return _initialized; }
    void Update() override { _startup.Update(); }

    /// For tests: requests complete only in the (updates + 1)-th Update after them.
    void SetInitDelay(int updates) { _startup.SetDelay(updates); }
    /// For tests: the next `count` requests fail (their callbacks still run).
    void FailNextInitializations(int count) { _startup.FailNext(count); }

private:
    SimulatedStartup _startup;
    bool _initialized = false;
};

}  // namespace engine
