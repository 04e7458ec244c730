#pragma once
// The analytics back end on a desktop: each design event becomes one JSON line,
// {"t": "<UTC ISO time>", "event": "<name>"}, appended to analytics.jsonl in the save folder.
#include <filesystem>
#include <string_view>

#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/SimulatedStartup.h"

namespace engine {

class DesktopAnalytics : public AnalyticsBackend {
public:
    static constexpr std::string_view FileName = "analytics.jsonl";

    explicit DesktopAnalytics(const std::filesystem::path& saveFolder);

    /// Completes during a later Update (see SetInitDelay); does nothing once initialised or while
    /// a request is pending. A failed initialisation logs a warning and may be requested again.
    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    /// Appends the event's line once initialised; before that the event is dropped with a warning.
    void SendDesignEvent(std::string_view eventName) override;
    void Update() override { _startup.Update(); }

    /// For tests: initialisations complete only in the (updates + 1)-th Update after the request.
    void SetInitDelay(int updates) { _startup.SetDelay(updates); }
    /// For tests: the next `count` initialisations fail.
    void FailNextInitializations(int count) { _startup.FailNext(count); }

    const std::filesystem::path& FilePath() const { return _file; }

private:
    std::filesystem::path _file;
    SimulatedStartup _startup;
    bool _initialized = false;
    bool _writeFailed = false;
};

}  // namespace engine
