/*
 * Checks scene changes through the notices they raise, recorded as strings in order of arrival. A
 * change reports that it started, then its progress if it runs asynchronously, then one end with a
 * result; a new change first ends the one still running as interrupted. The fixture supplies a
 * tiny scene and one of 1,000 objects, large enough for a load to be caught halfway, and the tests
 * advance the frames by hand. The last test covers names that match no scene, including names
 * computed from level numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/scenes/FirstSceneLoadExampleCondition.h"
#include "framework/scenes/SceneManager.h"
#include "tests/support/TempAssets.h"

namespace framework {
namespace {

class SceneManagerFixture : public ::testing::Test {
protected:
    SceneManagerFixture() {
        assets.Scene("InitScene", R"({"objects": [{"name": "Boot"}]})");
        std::string many = R"({"objects": [)";
        // The comma goes in front of every object but the first, which keeps the array valid JSON.
        for (int i = 0; i < 1000; ++i)
            many += std::string(i ? "," : "") + R"({"name": "Tree"})";
        assets.Scene("Game", many + "]}");
        engine::WorldOptions options;
        options.assetRoot = assets.Root();
        world = std::make_unique<engine::World>(options);
        engine::GameObject* object = world->CreateObject("SceneManager");
        manager = object->AddComponent<SceneManager>();
        // These recorders are added before any handler of a test, so a test's own handler finds
        // the current notice already at the end of events.
        manager->OnSceneLoadStartedEvent().Add(
            [this](SceneName s) { events.push_back("Started " + Name(s)); });
        manager->OnSceneLoadPercentChangedEvent().Add([this](float) { events.push_back("Percent"); });
        manager->OnSceneLoadEndedEvent().Add([this](LoadSceneResult r, SceneName s) {
            events.push_back("Ended " + engine::EnumToString(r) + " " + Name(s));
        });
        engine::Log::SetConsoleEnabled(false);
    }
    ~SceneManagerFixture() override { engine::Log::SetConsoleEnabled(true); }

    static std::string Name(SceneName s) { return engine::EnumToString(s); }
    // Runs frames until the newest notice starts with "Ended", whatever its result. An old one
    // counts too, so a change has to be under way or events cleared first. It gives up silently
    // after the limit, so callers check the last notice themselves.
    void RunUntilEnded(int limit = 60) {
        for (int i = 0; i < limit; ++i) {
            if (!events.empty() && events.back().rfind("Ended", 0) == 0) return;
            world->RunFrame(1.0 / 60);
        }
    }

    testing_support::TempAssets assets;
    std::unique_ptr<engine::World> world;
    SceneManager* manager = nullptr;
    std::vector<std::string> events;
};

TEST_F(SceneManagerFixture, AsyncChangeReportsProgressEachFrameThenSuccess) {
    manager->ChangeScene(SceneName::Game, true);
    EXPECT_EQ(events, (std::vector<std::string>{"Started Game", "Percent"}))
        << "progress once within the call";
    RunUntilEnded();
    // Four notices mean at least one more between the first progress report and the end, which
    // shows that the load went on after the call.
    ASSERT_GE(events.size(), 4u) << "a 1,000-object scene takes several frames";
    EXPECT_EQ(events.back(), "Ended Success Game");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Ended Success Game"), 1);
    EXPECT_EQ(world->ActiveSceneName(), "Game");
    EXPECT_EQ(manager->CurrentScene(), SceneName::Game);
    EXPECT_TRUE(manager->IsAlive()) << "the manager persists across the switch it caused";
}

TEST_F(SceneManagerFixture, SecondChangeInterruptsTheFirst) {
    manager->ChangeScene(SceneName::Game, true);
    manager->ChangeScene(SceneName::InitScene, true);
    // The interruption notice carries the name of the scene that takes over, not of the one given
    // up: it is Game that stops here, yet the notice says InitScene. It arrives before the new
    // change starts.
    EXPECT_EQ(events, (std::vector<std::string>{"Started Game", "Percent", "Ended Interrupted InitScene",
                                                "Started InitScene", "Percent"}));
    RunUntilEnded();
    EXPECT_EQ(events.back(), "Ended Success InitScene");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Ended Success Game"), 0);
}

TEST_F(SceneManagerFixture, AChangeStartedFromAnEndedHandlerIsNoInterruptionAndCanBeInterrupted) {
    std::string many = R"({"objects": [)";
    for (int i = 0; i < 1000; ++i)
        many += std::string(i ? "," : "") + R"({"name": "Rock"})";
    assets.Scene("InitScene", many + "]}");  // several frames, so the chained change is caught running
    bool chained = false;
    manager->OnSceneLoadEndedEvent().Add([&](LoadSceneResult result, SceneName) {
        // Without the flag, the success of each chained change would start another one, without
        // end.
        if (result != LoadSceneResult::Success || chained) return;
        chained = true;
        manager->ChangeScene(SceneName::InitScene, true);
    });
    manager->ChangeScene(SceneName::Game, true);
    for (int frame = 0; frame < 60 && !chained; ++frame)
        world->RunFrame(1.0 / 60);
    ASSERT_TRUE(chained);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Ended Interrupted InitScene"), 0)
        << "the finished change was released before its notice";
    // The chained call was made inside the handler and has already reported its start and first
    // progress, so these are the two newest notices.
    EXPECT_EQ(events.back(), "Percent");
    EXPECT_EQ(events[events.size() - 2], "Started InitScene");
    // The chained change holds its own handle, so a third change interrupts it.
    manager->ChangeScene(SceneName::Game, true);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Ended Interrupted Game"), 1);
    // Leaves only what the third change reports from here on. Its success calls the chaining
    // handler again, which the flag turns into a no-op.
    events.clear();
    RunUntilEnded();
    EXPECT_EQ(events.back(), "Ended Success Game");
}

TEST_F(SceneManagerFixture, AChangeStartedFromItsOwnFirstNoticesInterruptsItAndCanBeInterrupted) {
    // From the Started handler and from the first Percent handler of a change to Game, a change
    // to InitScene: the first is reported interrupted and never succeeds; the second holds the
    // handle, so a third change interrupts it in turn.
    for (const std::string trigger : {"Started Game", "Percent"}) {
        SCOPED_TRACE(trigger);
        // Both passes share one world and manager, so the notices of the first pass must not count
        // in the second.
        events.clear();
        bool chained = false;
        // The newest notice identifies the moment to chain, because the fixture's recorder has run
        // already. The flag is set before the nested change, which raises the same events: with
        // "Percent" as trigger, its own progress would otherwise match and recurse.
        auto chain = [&] {
            if (chained || events.back() != trigger) return;
            chained = true;
            manager->ChangeScene(SceneName::InitScene, true);
        };
        const auto started = manager->OnSceneLoadStartedEvent().Add([&](SceneName) { chain(); });
        const auto percent = manager->OnSceneLoadPercentChangedEvent().Add([&](float) { chain(); });
        manager->ChangeScene(SceneName::Game, true);
        // The handlers refer to locals of this pass, while the manager lives on, so they have to
        // be removed before the pass ends.
        manager->OnSceneLoadStartedEvent().Remove(started);
        manager->OnSceneLoadPercentChangedEvent().Remove(percent);
        ASSERT_TRUE(chained);
        const auto interrupted = std::find(events.begin(), events.end(), "Ended Interrupted InitScene");
        ASSERT_NE(interrupted, events.end());
        EXPECT_EQ(*std::next(interrupted), "Started InitScene");
        EXPECT_EQ(events.back(), "Percent") << "the second change reports on";
        EXPECT_EQ(std::count(events.begin(), events.end(), "Started InitScene"), 1);

        manager->ChangeScene(SceneName::Game, true);
        EXPECT_EQ(std::count(events.begin(), events.end(), "Ended Interrupted Game"), 1);
        RunUntilEnded();
        // Game was requested twice but succeeds once: the first request was interrupted, so this
        // success belongs to the third change.
        EXPECT_EQ(std::count(events.begin(), events.end(), "Ended Success Game"), 1);
        EXPECT_EQ(std::count(events.begin(), events.end(), "Ended Success InitScene"), 0);
        // Ten further frames give an abandoned load the chance to report late, which would put
        // another notice at the end.
        for (int frame = 0; frame < 10; ++frame)
            world->RunFrame(1.0 / 60);
        EXPECT_EQ(events.back(), "Ended Success Game") << "nothing reports after the last change ended";
    }
}

TEST_F(SceneManagerFixture, SynchronousChangeAndFailures) {
    manager->ChangeScene(SceneName::Game, false);
    // A synchronous change finishes within the call and reports no progress.
    EXPECT_EQ(events, (std::vector<std::string>{"Started Game", "Ended Success Game"}));
    EXPECT_EQ(world->ActiveSceneName(), "Game");

    events.clear();
    // With its file gone, the scene fails to load either way. The asynchronous change also fails
    // inside the call, before any progress notice, and the scene that was active stays active.
    std::filesystem::remove(assets.Root() / "scenes" / "InitScene.json");
    // Created just before the two failing changes, so the count of 2 below means one error for
    // each.
    engine::LogCapture log;
    manager->ChangeScene(SceneName::InitScene, false);
    EXPECT_EQ(events, (std::vector<std::string>{"Started InitScene", "Ended Failed InitScene"}))
        << "a scene that cannot load is never reported as loaded";
    events.clear();
    manager->ChangeScene(SceneName::InitScene, true);
    EXPECT_EQ(events, (std::vector<std::string>{"Started InitScene", "Ended Failed InitScene"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(world->ActiveSceneName(), "Game");
}

TEST_F(SceneManagerFixture, NamesThatAreNotScenesRaiseWithoutNotices) {
    // The name is resolved before anything is announced, so an unknown one throws and leaves no
    // notice behind.
    EXPECT_THROW(manager->ChangeScene(std::string("Level_3"), true), std::invalid_argument);
    EXPECT_TRUE(events.empty());
    manager->ChangeScene(std::string("Game"), true);
    EXPECT_EQ(events.front(), "Started Game");

    // The name is built from the remainder of level by total, or from the level itself when total
    // is 0, plus the offset. 13 by 10 gives 3, and -13 by 10 gives -3, as the remainder keeps the
    // sign of the level. The lowest int minus 1 gives -2147483649, which needs a type wider than
    // int.
    struct Case {
        int level, total, offset;
        std::string expectedName;
    };
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Absurd editor values neither trap (INT_MIN % -1) nor overflow (a level plus an offset).
    for (const Case& c :
         {Case{13, 10, 0, "Level_3"}, Case{13, 0, 0, "Level_13"}, Case{-13, 10, 0, "Level_-3"},
          Case{kMin, -1, 0, "Level_0"}, Case{kMin, 0, -1, "Level_-2147483649"},
          Case{kMax, 0, kMax, "Level_4294967294"}, Case{kMin, kMin, 0, "Level_0"}}) {
        FirstSceneLoadExampleCondition condition;
        condition.currentLevelInLevelManager = c.level;
        condition.totalLevelsCount = c.total;
        condition.offset = c.offset;
        // The computed names match no scene, so the call throws, and the message is where the test
        // can read the name that was built.
        try {
            condition.GetSceneName();
            ADD_FAILURE() << "expected an argument error";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.expectedName), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace framework
