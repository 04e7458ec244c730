/*
 * Gates an in-memory event list behind a flag that the simulated start-up's completion sets.
 */
#include "engine/platform/RecordingAnalytics.h"

#include "engine/core/Log.h"

namespace engine {

void RecordingAnalytics::Initialize() {
    if (_initialized || _startup.IsPending()) return;
    _startup.Request([this](bool succeeded) {
        // A failure leaves the flag false and nothing pending, so a later Initialize can try
        // again.
        _initialized = succeeded;
        if (!succeeded) Log::Warning("Analytics: initialisation failed");
    });
}

void RecordingAnalytics::SendDesignEvent(std::string_view eventName) {
    if (!_initialized) {
        Log::Warning("Analytics: not initialised, dropped design event \"" + std::string(eventName) + "\"");
        return;
    }
    _events.emplace_back(eventName);
}

}  // namespace engine
