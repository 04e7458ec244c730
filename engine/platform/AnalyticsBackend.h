#pragma once
// The analytics SDK as the game sees it: initialise, ask whether initialised, send design events.
#include <string_view>

namespace engine {

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    /// Starts the SDK (it reads its own settings); IsInitialized turns true when it is ready.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// Sends one design event by name; fire and forget, nothing is reported back.
    virtual void SendDesignEvent(std::string_view eventName) = 0;
    /// Lets the SDK finish pending work; called once per frame on the main thread.
    virtual void Update() = 0;
};

}  // namespace engine
