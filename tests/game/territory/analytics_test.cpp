/*
 * Drives the start of the social SDK through Services, and the launch events through
 * AnalyticsManager, against backends that the tests control. A backend is put into the world's
 * SdkServices before the scene that uses it is loaded; the tests then step frames and read attempt
 * counts, log lines and recorded events. The last test runs the committed loading scene with a
 * slow SDK, joining both halves.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DesktopSocial.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/SdkServices.h"
#include "framework/audio/FrameworkAudioTypes.h"
#include "game/territory/Services.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {
namespace {

using engine::LogLevel;

// Lines compares whole strings, so these have to match the logged text to the last character.
constexpr const char* kFailed = "Facebook failed to initialize.";
constexpr const char* kInitialized = "Facebook initialized.";

/// Records each event together with the stored first-launch flag at the moment it is sent.
class FlagRecordingAnalytics : public engine::RecordingAnalytics {
public:
    std::vector<bool> firstLaunchAtSend;
    // The flag is read before the base class records the event, so entry i of firstLaunchAtSend
    // belongs to entry i of Events(). It reads through the DataManager instance, which must exist
    // by the time an event is sent.
    void SendDesignEvent(std::string_view name) override {
        firstLaunchAtSend.push_back(framework::DataManager::Instance()->DataContainer().IsFirstLaunch());
        RecordingAnalytics::SendDesignEvent(name);
    }
};

/// A social SDK that completes every request inside the request itself, failing the first ones.
class SynchronousSocial : public engine::SocialBackend {
public:
    // Zero lets the very first request succeed.
    int failuresLeft = 0;
    int requests = 0;
    void Initialize(std::function<void()> onComplete) override {
        ++requests;
        // The count is compared before it drops: with 1 left the first request fails and the
        // second, seeing 0, succeeds. Later requests take it below zero and go on succeeding.
        _initialized = failuresLeft-- <= 0;
        // Runs before Initialize returns, so a caller that asked again from its callback would
        // nest one call deeper for each failure.
        onComplete();
    }
    bool IsInitialized() const override { return _initialized; }
    void Update() override {}

private:
    bool _initialized = false;
};

class ServicesTest : public TerritoryFixture {
protected:
    /// A world whose social SDK is `social`, with one Services object (attempts as given).
    Services& StartServices(std::unique_ptr<engine::SocialBackend> social, int attempts = 5) {
        // The backend goes in between Boot and Load: it needs the world, and Services must find it
        // when its load starts.
        Boot();
        engine::SdkServices::Of(*world).SetSocial(std::move(social));
        // With 3 attempts the text ends in 3}}}, the braces closing the component's values, the
        // overrides and the object.
        Load(R"({"prefab": "Services", "overrides": {"Services": {"_socialInitAttempts": )" +
             std::to_string(attempts) + "}}}");
        Services& services = Get<Services>("Services");
        // The first request has been made by the time this helper returns, before the test runs a
        // frame.
        services.StartLoad(services);
        return services;
    }
    int Lines(LogLevel level, const std::string& text) {
        int count = 0;
        for (const engine::LogLine& line : log.Lines())
            count += line.level == level && line.text == text;
        return count;
    }
};

// Two failures and one success make three attempts, spread over frames.
TEST_F(ServicesTest, ASocialStartThatFailsTwiceIsRetriedFromLaterFramesUntilItSucceeds) {
    auto social = std::make_unique<engine::DesktopSocial>();
    social->FailNextInitializations(2);
    Services& services = StartServices(std::move(social));
    EXPECT_FALSE(services.IsLoaded());
    EXPECT_EQ(services.SocialAttempts(), 1);

    std::vector<int> attemptsPerFrame;
    // The limit of 12 frames turns a retry that never comes into a failed check instead of an
    // endless loop.
    for (int frame = 0; frame < 12 && !services.IsLoaded(); ++frame) {
        Frames(1);
        attemptsPerFrame.push_back(services.SocialAttempts());
    }
    EXPECT_TRUE(services.IsLoaded());
    EXPECT_EQ(services.SocialAttempts(), 3);
    // Each retry is requested in the frame after the failure, never inside the callback.
    for (size_t i = 1; i < attemptsPerFrame.size(); ++i)
        EXPECT_LE(attemptsPerFrame[i] - attemptsPerFrame[i - 1], 1);
    EXPECT_EQ(Lines(LogLevel::Error, kFailed), 2);
    EXPECT_EQ(Lines(LogLevel::Info, kInitialized), 1);
    // Equal to the count of failure lines above, so no other error was logged on the way.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(engine::SdkServices::Of(*world).Analytics().IsInitialized());
}

TEST_F(ServicesTest, ASocialStartThatKeepsFailingGivesUpAfterItsAttemptsAndLetsTheGameStart) {
    auto social = std::make_unique<engine::DesktopSocial>();
    // Far more failures than the 3 attempts allowed, so the limit on attempts is what ends the
    // retries.
    social->FailNextInitializations(1000);
    Services& services = StartServices(std::move(social), 3);
    Frames(20);
    EXPECT_TRUE(services.IsLoaded());
    EXPECT_EQ(services.SocialAttempts(), 3);
    EXPECT_EQ(Lines(LogLevel::Error, kFailed), 3);
    EXPECT_EQ(Lines(LogLevel::Error, "Facebook did not initialize after 3 attempts; starting without it."),
              1);
    EXPECT_EQ(Lines(LogLevel::Info, kInitialized), 0);
    // More frames after giving up must not bring a fourth attempt.
    Frames(20);
    EXPECT_EQ(services.SocialAttempts(), 3);
}

TEST_F(ServicesTest, ASocialSdkThatFailsInsideTheRequestDoesNotRecurse) {
    auto social = std::make_unique<SynchronousSocial>();
    social->failuresLeft = 1000;
    // Taken before the pointer is moved; the object itself stays put, so its counter can still be
    // read.
    SynchronousSocial& sdk = *social;
    Services& services = StartServices(std::move(social));
    // A retry made inside the callback would already have used up all 5 default attempts here.
    // Instead one more request comes with the next frame, and the count stops at 5.
    EXPECT_EQ(sdk.requests, 1);
    Frames(1);
    EXPECT_EQ(sdk.requests, 2);
    Frames(10);
    EXPECT_EQ(sdk.requests, 5);
    EXPECT_TRUE(services.IsLoaded());
}

// No frame is run, so the load has to finish within the start itself.
TEST_F(ServicesTest, ASocialSdkThatSucceedsInsideTheRequestLoadsAtOnce) {
    Services& services = StartServices(std::make_unique<SynchronousSocial>());
    EXPECT_TRUE(services.IsLoaded());
    EXPECT_EQ(Lines(LogLevel::Info, kInitialized), 1);
}

class AnalyticsManagerTest : public TerritoryFixture {
protected:
    // The returned reference belongs to the current world and ends when the next call boots
    // another. The backend is initialized by hand because no Services object does it here, and the
    // prefab is only written, leaving the moment of creation to the test.
    FlagRecordingAnalytics& StartAnalytics() {
        Boot();
        auto analytics = std::make_unique<FlagRecordingAnalytics>();
        FlagRecordingAnalytics& recording = *analytics;
        engine::SdkServices::Of(*world).SetAnalytics(std::move(analytics));
        recording.Initialize();
        Frames(1);
        assets.Write("prefabs/AnalyticsManager.json", ReadSource("assets/prefabs/AnalyticsManager.json"));
        return recording;
    }
    using Events = std::vector<std::string>;
};

TEST_F(AnalyticsManagerTest, TheFirstRunSendsFirstLaunchThenLaunchWithTheFlagClearedInBetween) {
    FlagRecordingAnalytics& analytics = StartAnalytics();
    ASSERT_TRUE(Data().IsFirstLaunch());
    Load(R"({"prefab": "AnalyticsManager"})");
    EXPECT_TRUE(analytics.Events().empty()) << "sent before the first frame, not at creation";
    Frames(1);
    EXPECT_EQ(analytics.Events(), (Events{"AppFirstLaunch", "AppLaunch"}));
    // The first event went out with the flag still set and the second after it was cleared; a flag
    // cleared too early or too late would change this pair.
    EXPECT_EQ(analytics.firstLaunchAtSend, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Data().IsFirstLaunch());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GameAnalytics sent custom event AppFirstLaunch"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GameAnalytics sent custom event AppLaunch"));
}

TEST_F(AnalyticsManagerTest, ReloadingTheGameSceneDoesNotSendLaunchAgain) {
    FlagRecordingAnalytics& analytics = StartAnalytics();
    // Clears the flag before the prefab is loaded, so only the plain launch event is expected.
    Data().SetIsFirstLaunch(false);
    Load(R"({"prefab": "AnalyticsManager"})");
    Frames(1);
    EXPECT_EQ(analytics.Events(), (Events{"AppLaunch"}));
    Load(R"({"prefab": "AnalyticsManager"})");
    Frames(3);
    EXPECT_EQ(analytics.Events(), (Events{"AppLaunch"}));

    // The next run (a new world) reports its own launch.
    FlagRecordingAnalytics& nextRun = StartAnalytics();
    Data().SetIsFirstLaunch(false);
    Load(R"({"prefab": "AnalyticsManager"})");
    Frames(1);
    EXPECT_EQ(nextRun.Events(), (Events{"AppLaunch"}));
}

class BootWithSdksTest : public TerritoryFixture {
protected:
    void SetUp() override {
        TerritoryFixture::SetUp();
        framework::RegisterFrameworkAudioTypes(engine::TypeRegistry::Global());
        for (const char* file : {"scenes/InitScene.json", "prefabs/AnalyticsManager.json",
                                 "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf"})
            assets.Write(file, ReadSource(std::string("assets/") + file));
        // A small scene for the loading scene to move on to, holding the manager whose events are
        // checked at the end.
        assets.Scene("Game", R"({"objects": [{"name": "Ground"}, {"prefab": "AnalyticsManager"}]})");
    }
};

TEST_F(BootWithSdksTest, ALateSocialSdkHoldsTheLoadingSceneUntilItIsReady) {
    // Boot is not used, so no manager is created by hand before the loading scene starts.
    engine::WorldOptions options;
    options.assetRoot = assets.Root();
    world = std::make_unique<engine::World>(options);
    auto social = std::make_unique<engine::DesktopSocial>();
    social->SetInitDelay(30);
    engine::SdkServices& sdks = engine::SdkServices::Of(*world);
    sdks.SetSocial(std::move(social));

    world->LoadScene("InitScene");
    int frame = 0;
    // The break skips the increment, so frame keeps the zero-based index of the completing frame:
    // index 30 is the 31st frame. The limit of 120 ends the loop if the SDK never completes.
    for (; frame < 120 && world->ActiveSceneName() == "InitScene"; ++frame) {
        EXPECT_EQ(sdks.Social().IsInitialized(), false) << "frame " << frame;
        world->RunFrame(kFrame);
        if (sdks.Social().IsInitialized()) break;
    }
    EXPECT_EQ(frame, 30) << "the social SDK completes in the 31st frame";
    EXPECT_EQ(world->ActiveSceneName(), "InitScene");
    // The scene changes some frames after the SDK is ready; the manager in the new scene then gets
    // a frame of its own to send its events.
    Frames(10);
    ASSERT_EQ(world->ActiveSceneName(), "Game");
    Frames(1);
    // A cast to a reference throws when the backend is of another type, which fails the test.
    const auto& analytics = dynamic_cast<engine::RecordingAnalytics&>(sdks.Analytics());
    EXPECT_EQ(analytics.Events(), (std::vector<std::string>{"AppFirstLaunch", "AppLaunch"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, kInitialized));
}

}  // namespace
}  // namespace game::test
