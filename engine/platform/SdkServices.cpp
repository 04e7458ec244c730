/*
 * Gives a world one shared pair of back ends, created by the first Of call and then driven from
 * OnInput each frame.
 */
#include "engine/platform/SdkServices.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/platform/DesktopAnalytics.h"
#include "engine/platform/DesktopSocial.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/SaveFolder.h"

namespace engine {

// Neither pointer may be null: the accessors and OnInput dereference them unchecked.
SdkServices::SdkServices(std::unique_ptr<AnalyticsBackend> analytics, std::unique_ptr<SocialBackend> social)
    : _analytics(std::move(analytics)), _social(std::move(social)) {}

SdkServices& SdkServices::Of(World& world) {
    if (SdkServices* services = world.GetSystem<SdkServices>()) return *services;
    // Read only on this first call, so a save folder set later does not change the analytics back
    // end already chosen.
    const std::filesystem::path folder = SaveFolder::Of(world);
    std::unique_ptr<AnalyticsBackend> analytics;
    if (folder.empty())
        analytics = std::make_unique<RecordingAnalytics>();
    else
        analytics = std::make_unique<DesktopAnalytics>(folder);
    return world.AddSystem<SdkServices>(std::move(analytics), std::make_unique<DesktopSocial>());
}

void SdkServices::SetAnalytics(std::unique_ptr<AnalyticsBackend> analytics) {
    // References taken earlier from Analytics() dangle once the old back end is destroyed here.
    _analytics = std::move(analytics);
}

void SdkServices::SetSocial(std::unique_ptr<SocialBackend> social) {
    _social = std::move(social);
}

void SdkServices::OnInput(World&) {
    _analytics->Update();
    _social->Update();
}

}  // namespace engine
