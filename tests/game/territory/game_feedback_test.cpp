/*
 * Checks the sounds and haptic pulses that answer button clicks, money changes and an opened area.
 * Start installs a silent audio device and a recording haptics back end, loads a scene with the
 * feedback component and a hidden button, and then switches haptics on. The tests cause an event,
 * run a frame where the change must first be noticed, and ask which clips sound and which pulses
 * were recorded. Clips go on sounding over several frames, so the tests stop them between steps to
 * tell a new start from an old one.
 */
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioContainerExtensions.h"
#include "framework/audio/AudioSettingsManager.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/core/TimeManager.h"
#include "framework/haptics/HapticsLibrary.h"
#include "framework/haptics/TapticManager.h"
#include "framework/haptics/VibrationTapticClient.h"
#include "game/territory/GameFeedback.h"
#include "tests/game/territory/TerritoryFixture.h"

namespace game::test {
namespace {

// Keeps a plain pointer to the recording back end, which the haptics library owns, so the pulses
// can be read back.
class GameFeedbackTest : public TerritoryFixture {
protected:
    void Start(int money) {
        Boot();
        engine::AudioDevice::Install(*world, {.silent = true});
        AddAudioManagers();
        auto recording = std::make_unique<engine::RecordingHaptics>();
        // Taken before the move below, which leaves the local pointer empty. It stays valid as
        // long as the library keeps this back end.
        haptics = recording.get();
        framework::HapticsLibrary::Of(*world).SetBackend(std::move(recording));
        for (const char* sound : {"Click", "Coin", "Till", "AreaOpen"})
            assets.Write(std::string("sounds/") + sound + ".wav",
                         ReadSource(std::string("assets/sounds/") + sound + ".wav"));
        // Stored before the feedback component starts, so that it takes the amount as its starting
        // point and not as earnings.
        Data().SetMoney(money);
        Load(R"(
  {"name": "Feedback", "components": [{"type": "GameFeedback", "_click": {"clip": "Click", "volume": 0.6},
    "_coin": {"clip": "Coin"}, "_till": {"clip": "Till"}, "_fanfare": {"clip": "AreaOpen"}}]},
  {"name": "Hidden Button", "active": false, "components": [{"type": "RectTransform"}, {"type": "Button"}]})");
        // Haptics on, through the vibration back end, after the scene load that would drop it.
        auto settings = std::make_shared<framework::OrvaneSettings>();
        settings->optionalManagers.tapticClient =
            world->CreateObject("Vibration")->AddComponent<framework::VibrationTapticClient>();
        // The settings must name the vibration client before the manager below is created, as that
        // is where the manager gets its client.
        framework::OrvaneSettings::SetInstance(settings);
        world->CreateObject("Taptic")->AddComponent<framework::TapticManager>();
        Frames(1);
    }
    bool Playing(const std::string& clip) { return Sounding(clip); }
    /// Stops every source playing the clip, or every source.
    void Stop(const std::string& clip = "") {
        for (engine::AudioSource* source : world->FindObjectsOfType<engine::AudioSource>(true))
            if (clip.empty() || (source->Clip() && source->Clip()->Name() == clip)) source->Stop();
    }
    engine::AudioSource* PlayingSource(const std::string& clip) {
        for (engine::AudioSource* source : world->FindObjectsOfType<engine::AudioSource>(true))
            if (source->IsPlaying() && source->Clip() && source->Clip()->Name() == clip) return source;
        return nullptr;
    }
    // Keeps just the pattern of each recorded request, in the order they were made.
    std::vector<engine::HapticPattern> Pulses() const {
        std::vector<engine::HapticPattern> patterns;
        for (const engine::HapticRequest& request : haptics->Pulses())
            patterns.push_back(request.pattern);
        return patterns;
    }

    engine::RecordingHaptics* haptics = nullptr;
};

TEST_F(GameFeedbackTest, EveryButtonClicksEvenOneHiddenAtTheStart) {
    Start(0);
    // Fires the click event directly, since an inactive button cannot be pressed on screen.
    Get<engine::Button>("Hidden Button").OnClick().Invoke();
    EXPECT_TRUE(Playing("Click"));
    EXPECT_FALSE(Playing("Coin"));
}

TEST_F(GameFeedbackTest, EarningRingsTheTillPayingTicksCoinsAndPulsesEachStep) {
    Start(1000);
    RunFor(0.5);
    EXPECT_FALSE(Playing("Coin")) << "the saved money at the start is no change";

    // A rise of 500 in one step counts as a sale, which plays both clips.
    Data().SetMoney(1500);
    Frames(1);
    EXPECT_TRUE(Playing("Coin"));
    EXPECT_TRUE(Playing("Till"));
    EXPECT_TRUE(Pulses().empty()) << "a sale does not pulse";

    // Paid in steps every frame: coins at most every 0.12 s, a light pulse at most every 0.25 s.
    RunFor(1.0);
    // Silences what is left of the sale, so that a till heard after the loop could come from the
    // payments alone.
    Stop();
    int coins = 0;
    for (int step = 0; step < 30; ++step) {
        Data().SetMoney(Data().Money() - 10);
        Frames(1);
        coins += Playing("Coin") ? 1 : 0;
        // Without this a coin still sounding would be counted again in the next frame; now each
        // count is a new start.
        Stop("Coin");
    }
    EXPECT_FALSE(Playing("Till")) << "paying is no sale";
    EXPECT_GE(coins, 3);
    // Five coins 0.12 s apart span 0.48 s, and three pulses 0.25 s apart span 0.5 s, so both upper
    // bounds describe the same short run of payments. The lower bounds make sure that the limit
    // does not silence them altogether.
    EXPECT_LE(coins, 5);
    const auto pulses = Pulses();
    EXPECT_GE(pulses.size(), 2u);
    EXPECT_LE(pulses.size(), 3u);
    for (engine::HapticPattern pattern : pulses)
        EXPECT_EQ(pattern, engine::HapticPattern::LightImpact);
}

TEST_F(GameFeedbackTest, AnAreaOpeningPlaysTheFanfareAndASuccessPulse) {
    Start(0);
    ASSERT_EQ(GameFeedback::Instance(), &Get<GameFeedback>("Feedback"));
    GameFeedback::Instance()->AreaOpened();
    EXPECT_TRUE(Playing("AreaOpen"));
    // Compared as a whole list, so an additional pulse would fail as well.
    EXPECT_EQ(Pulses(), std::vector<engine::HapticPattern>{engine::HapticPattern::Success});
}

TEST_F(GameFeedbackTest, SoundsPassThroughTheLayersAndOnlyTheClickIgnoresThePause) {
    Start(0);
    // Set before the click, whose source must then carry the product of both volumes.
    framework::AudioContainerExtensions::SetVolume(framework::AudioSettingsManager::Instance(), 0.5f);
    Get<engine::Button>("Hidden Button").OnClick().Invoke();
    engine::AudioSource* click = PlayingSource("Click");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->Volume(), 0.3f) << "its own 0.6 times the master 0.5";

    // The game stands (a menu is open): a click still sounds, a payment waits for the game.
    framework::TimeManager::Instance()->SetIsPaused(true);
    // Ends the first click, so the one found below must have started during the pause.
    Stop();
    Get<engine::Button>("Hidden Button").OnClick().Invoke();
    Data().SetMoney(100);
    Frames(1);
    EXPECT_TRUE(Playing("Click"));
    EXPECT_FALSE(Playing("Coin"));
    framework::TimeManager::Instance()->SetIsPaused(false);
    // No frame runs after the pause is lifted: the coin held back since the paused frame sounds at
    // once.
    EXPECT_TRUE(Playing("Coin"));
}

}  // namespace
}  // namespace game::test
