/*
 * Checks how TimeManager separates pausing from the time scale, and how MonoHelpers passes frame
 * phases on to listeners. The manager keeps a remembered scale next to the one on the engine
 * clock: a pause puts the clock at 0, and ending it writes the remembered scale back. A pause can
 * be set directly or held by named owners, and the two ways announce themselves differently. Both
 * classes also remove a second instance of themselves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "framework/core/MonoHelpers.h"
#include "framework/core/TimeManager.h"

namespace framework {
namespace {

// World is declared first because the initializer of time uses it, and it owns the manager behind
// that raw pointer. The listeners record each announcement in order, so tests can check how many
// came as well as their values.
struct TimeFixture : ::testing::Test {
    engine::World world;
    TimeManager* time = world.CreateObject("TimeManager")->AddComponent<TimeManager>();
    std::vector<bool> pauses;
    std::vector<float> scales;

    TimeFixture() {
        time->OnPauseEvent().Add([this](bool p) { pauses.push_back(p); });
        time->OnTimescaleChangedEvent().Add([this](float s) { scales.push_back(s); });
    }
    // Reads the engine clock itself, not what the manager reports.
    float Engine() const { return world.GetTime().TimeScale(); }
};

TEST_F(TimeFixture, PauseRemembersTheScale) {
    time->SetIsPaused(true);
    EXPECT_EQ(time->Timescale(), 0.f);
    time->SetTimescale(0.5f);
    EXPECT_EQ(Engine(), 0.f) << "stays stopped while paused";
    EXPECT_EQ(time->LastTimeScale(), 0.5f);
    time->SetIsPaused(false);
    EXPECT_EQ(Engine(), 0.5f);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // Only the explicit write is announced as a scale change; stopping and restarting the clock
    // through a pause adds nothing here.
    EXPECT_EQ(scales, (std::vector<float>{0.5f}));
}

// Setting the same pause state twice announces it twice, unlike a pause held by owners. Being
// paused is a state of its own, so a scale of 0 stops the clock without it.
TEST_F(TimeFixture, RepeatedWritesAnnounceAgainAndZeroScaleIsNotAPause) {
    time->SetIsPaused(true);
    time->SetIsPaused(true);
    EXPECT_EQ(pauses, (std::vector<bool>{true, true}));
    time->SetIsPaused(false);
    pauses.clear();
    time->SetTimescale(0.f);
    EXPECT_FALSE(time->IsPaused());
    EXPECT_EQ(Engine(), 0.f);
    EXPECT_TRUE(pauses.empty());
}

TEST_F(TimeFixture, ThePauseHoldsWhileAnyOwnerHoldsIt) {
    time->HoldPause("WindowFocus", true);
    time->HoldPause("PauseMenu", true);
    // Holding twice under one name counts once, so the single release further down is enough to
    // end this owner's hold.
    time->HoldPause("PauseMenu", true);
    EXPECT_EQ(pauses, (std::vector<bool>{true})) << "announced once, by the first owner";
    time->HoldPause("WindowFocus", false);
    EXPECT_TRUE(time->IsPaused()) << "the menu still holds it";
    EXPECT_EQ(Engine(), 0.f);
    EXPECT_FALSE(time->PauseHeldBy("WindowFocus"));
    EXPECT_TRUE(time->PauseHeldBy("PauseMenu"));
    // This owner never held the pause, so its release must not end the one PauseMenu holds.
    time->HoldPause("Settings", false);
    time->HoldPause("PauseMenu", false);
    EXPECT_FALSE(time->IsPaused());
    EXPECT_EQ(Engine(), 1.f);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    time->HoldPause("PauseMenu", false);
    EXPECT_EQ(pauses.size(), 2u) << "letting go of a pause not held changes nothing";
}

TEST(TimeManager, StartsPausedWhenTheEngineClockIsStopped) {
    engine::World world;
    // Has to come before the component is added, because the manager takes its starting state from
    // the clock when it is created.
    world.GetTime().SetTimeScale(0.f);
    auto* time = world.CreateObject("TimeManager")->AddComponent<TimeManager>();
    EXPECT_TRUE(time->IsPaused());
    EXPECT_EQ(time->LastTimeScale(), 0.f);
    time->SetIsPaused(false);
    EXPECT_EQ(world.GetTime().TimeScale(), 0.f) << "time stays stopped until a scale is written";
}

TEST(TimeManager, SecondInstancesRemoveThemselves) {
    engine::World world;
    auto* first = world.CreateObject("TimeManager")->AddComponent<TimeManager>();
    engine::Ref<engine::GameObject> second = world.CreateObject("TimeManager2");
    second->AddComponent<TimeManager>();
    EXPECT_FALSE(second) << "destroyed at once";
    EXPECT_EQ(TimeManager::Instance(), first);

    auto* helpers = world.CreateObject("MonoHelpers")->AddComponent<MonoHelpers>();
    engine::Ref<engine::GameObject> extra = world.CreateObject("MonoHelpers2");
    extra->AddComponent<MonoHelpers>();
    EXPECT_FALSE(extra);
    EXPECT_EQ(MonoHelpers::Instance(), helpers);
}

TEST(MonoHelpers, BroadcastsFramePhasesAndHostsRoutinesAcrossScenes) {
    engine::World world;
    auto* helpers = world.CreateObject("MonoHelpers")->AddComponent<MonoHelpers>();
    std::vector<std::string> calls;
    helpers->OnUpdate.Add([&] { calls.push_back("update"); });
    helpers->OnLateUpdate.Add([&] { calls.push_back("late"); });
    helpers->OnFixedUpdate.Add([&] { calls.push_back("fixed"); });
    world.RunFrame(0.02);
    world.RunFrame(0.02);
    // Two frames give update and late twice each but fixed only once, so a listener must not
    // expect one fixed call per frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "late", "fixed", "update", "late"}));
    EXPECT_TRUE(helpers->GetGameObject().IsPersistent());
}

}  // namespace
}  // namespace framework
