#pragma once
// The world's analytics and social SDKs. Both are given their turn at the start of every frame
// (after input, before the frame's calls), so their completion callbacks run on the main thread
// and a start-up service polled at the end of the frame sees the result in the same frame.
// Made on first use with the desktop back ends: analytics lines go to analytics.jsonl in the
// save folder (SaveFolder::Of), or stay in memory when this run saves nothing.
#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/platform/AnalyticsBackend.h"
#include "engine/platform/SocialBackend.h"

namespace engine {

class World;

class SdkServices final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Services;
    SdkServices(std::unique_ptr<AnalyticsBackend> analytics, std::unique_ptr<SocialBackend> social);

    /// The world's SDKs, made on first use with the back ends described above.
    static SdkServices& Of(World& world);

    AnalyticsBackend& Analytics() { return *_analytics; }
    SocialBackend& Social() { return *_social; }
    /// Replaces a back end (tests, other platforms); the old one goes with its pending requests.
    void SetAnalytics(std::unique_ptr<AnalyticsBackend> analytics);
    void SetSocial(std::unique_ptr<SocialBackend> social);

    void OnInput(World&) override;

private:
    std::unique_ptr<AnalyticsBackend> _analytics;
    std::unique_ptr<SocialBackend> _social;
};

}  // namespace engine
