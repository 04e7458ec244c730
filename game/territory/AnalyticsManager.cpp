/*
 * Start checks the saved first-launch flag, then compares the world's id with the static one to
 * decide on the launch event. Both events leave through SendCustomEvent, which hands the name to
 * the SDK and logs it.
 */
#include "game/territory/AnalyticsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/SdkServices.h"
#include "framework/data/DataManager.h"

namespace game {

uint64_t AnalyticsManager::_launchSentWorld = 0;

void AnalyticsManager::Start() {
    framework::DataContainer& data =
        engine::Ref<framework::DataManager>(framework::DataManager::Instance())->DataContainer();
    if (data.IsFirstLaunch()) {
        SendCustomEvent(FirstLaunchEvent);
        // Cleared before the launch event, so a run that ends between the two never repeats it.
        data.SetIsFirstLaunch(false);
    }
    const uint64_t run = GetWorld().Id();
    // The id is static, so a component started later in the same world finds it and stops here.
    if (_launchSentWorld == run) return;
    _launchSentWorld = run;
    SendCustomEvent(LaunchEvent);
}

void AnalyticsManager::SendCustomEvent(const std::string& eventName) {
    engine::SdkServices::Of(GetWorld()).Analytics().SendDesignEvent(eventName);
    engine::Log::Info("GameAnalytics sent custom event " + eventName);
}

}  // namespace game
