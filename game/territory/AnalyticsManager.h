#pragma once
// Reports the game's launches to the analytics SDK: "AppFirstLaunch" on the first run of an
// installation and "AppLaunch" once in every run, however often the game scene is loaded.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace game {

class AnalyticsManager : public engine::Component {
public:
    static constexpr const char* FirstLaunchEvent = "AppFirstLaunch";
    static constexpr const char* LaunchEvent = "AppLaunch";

    void Start() override;

    /// Sends one design event and logs it.
    void SendCustomEvent(const std::string& eventName);

private:
    // The run (the world) that has sent its launch event; tests run several worlds in turn.
    static uint64_t _launchSentWorld;
};

}  // namespace game
