/*
 * Drives the boot sequence from start to end. A test writes scenes, prefabs and settings as JSON
 * into a temporary asset folder, builds a world on that folder and loads InitScene, where the
 * Initializer component creates the managers, starts and polls the services and then asks for the
 * first scene. Frames are run by hand, so a test can tell in which frame something happens.
 * Settings have to be written before InitScene is loaded. The type registry, the settings instance
 * and the count of started services are static, so the fixture sets them up again for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "framework/boot/FrameworkBootTypes.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/core/ServiceInitializer.h"
#include "framework/data/FrameworkDataTypes.h"
#include "framework/haptics/FrameworkHapticsTypes.h"
#include "framework/json/FrameworkJsonTypes.h"
#include "framework/scenes/FrameworkSceneTypes.h"
#include "framework/scenes/SceneManager.h"
#include "tests/support/TempAssets.h"

namespace framework {
namespace {

/// A service that reports loaded a set number of polls after StartLoad.
class CountdownService : public ServiceInitializer {
public:
    // With 0, the very first poll already reports loaded.
    int pollsUntilLoaded = 0;
    bool destroyScript = false;
    bool destroyObject = false;
    // Shared by all instances, because the services are cloned from prefabs and a test holds no
    // pointer to them; SetUp puts it back to 0.
    static inline int started = 0;

    bool DestroyScriptInstance() const override { return destroyScript; }
    bool DestroyObjectInstance() const override { return destroyObject; }
    void StartLoad(engine::Component&) override { ++started; }
    // The comparison uses the value before the decrement: starting from 3, the polls see 3, 2, 1
    // and 0, so the fourth is the first to return true. Asking is not free of effect, since each
    // call uses up one poll.
    bool IsLoaded() override { return pollsUntilLoaded-- <= 0; }

    // These strings are the keys the prefab JSON uses, so renaming one here means changing the
    // prefabs written by the fixture and the tests.
    static void Reflect(auto& type) {
        type.Field("pollsUntilLoaded", &CountdownService::pollsUntilLoaded)
            .Field("destroyScript", &CountdownService::destroyScript)
            .Field("destroyObject", &CountdownService::destroyObject);
    }
};

// Supplies the assets, the settings writer and the frame helpers for the boot tests. GoogleTest
// builds a new fixture object for each test, so asset files and captured log lines do not carry
// over from one test to the next.
class BootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkCoreTypes(engine::TypeRegistry::Global());
        RegisterFrameworkJsonTypes(engine::TypeRegistry::Global());
        RegisterFrameworkHapticsTypes(engine::TypeRegistry::Global());
        RegisterFrameworkSceneTypes(engine::TypeRegistry::Global());
        RegisterFrameworkBootTypes(engine::TypeRegistry::Global());
        RegisterFrameworkDataTypes(engine::TypeRegistry::Global());
        engine::TypeRegistry::Global().RegisterComponent<CountdownService>("CountdownService");
        CountdownService::started = 0;
        // Drops settings kept from an earlier test, so that this test's world reads its own
        // record.
        OrvaneSettings::SetInstance(nullptr);
        engine::Log::SetConsoleEnabled(false);
        // The default boot scene holds nothing but the Initializer. A test that needs more in it
        // writes InitScene again under the same name before loading it.
        assets.Scene("InitScene",
                     R"({"objects": [{"name": "Boot", "components": [{"type": "Initializer"}]}]})");
        assets.Scene("Game", R"({"objects": [{"name": "Ground"}]})");
        assets.Prefab("JsonClient",
                      R"({"name": "JsonClient", "components": [{"type": "ExtendedJsonClient"}]})");
        // Quick leaves every field at its default: loaded on the first poll, and neither destroy
        // flag set. Slow is its opposite, with a countdown of 3 and both flags on.
        assets.Prefab("Quick", R"({"name": "Quick", "components": [{"type": "CountdownService"}]})");
        assets.Prefab("Slow",
                      R"({"name": "Slow", "components": [{"type": "CountdownService", "pollsUntilLoaded": 3,
                                   "destroyScript": true, "destroyObject": true}]})");
        assets.Resource("EncryptedPrefsSettings",
                        R"({"type": "EncryptedPrefsSettings", "privateKey": "abcdefghij0123456789",
                            "salts": ["aaaaaaa1","aaaaaaa2","aaaaaaa3","aaaaaaa4","aaaaaaa5",
                                      "aaaaaaa6","aaaaaaa7","aaaaaaa8","aaaaaaa9","aaaaaaa0"]})");
    }
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        OrvaneSettings::SetInstance(nullptr);
    }

    // Both arguments are pasted into the JSON as they are. The services text becomes the inside of
    // an array, so it brings its own quotes and commas; the extra text follows the
    // firstSceneToLoad value, so it has to begin with a comma. Empty strings give no services and
    // no further scene options.
    void Settings(const std::string& services, const std::string& extra = "") {
        assets.Resource("OrvaneSettings", R"({"type": "OrvaneSettings",
            "initialization": {"serviceInitializers": [)" +
                                              services + R"(]},
            "sceneManagement": {"firstSceneToLoad": "Game")" +
                                              extra + R"(},
            "optionalManagers": {"jsonClient": "prefab:JsonClient", "inputManagerEnabled": false,
                                 "monoHelpersEnabled": true, "tapticEnabled": false}})");
    }

    std::unique_ptr<engine::World> MakeWorld() {
        engine::WorldOptions options;
        options.assetRoot = assets.Root();
        return std::make_unique<engine::World>(options);
    }

    std::vector<std::string> RootNames(engine::World& world) {
        std::vector<std::string> names;
        for (engine::GameObject* root : world.Roots())
            names.push_back(root->Name());
        return names;
    }

    // Returns how many frames were run before Game was seen as the active scene. The name is
    // checked ahead of each frame, so 0 means it was active on entry; -1 means the limit was used
    // up.
    int FramesUntilGame(engine::World& world, int limit = 120) {
        for (int frame = 0; frame < limit; ++frame) {
            if (world.ActiveSceneName() == "Game") return frame;
            world.RunFrame(1.0 / 60);
        }
        return -1;
    }

    testing_support::TempAssets assets;
    engine::LogCapture log;
};

TEST_F(BootFixture, CreatesManagersInOrderAndRequestsFirstSceneWithinCreation) {
    Settings("");
    auto world = MakeWorld();
    world->LoadScene("InitScene");
    ASSERT_NE(SceneManager::Instance(), nullptr);
    // No frame has run yet, so every manager in this list was created inside the LoadScene call
    // itself.
    const std::vector<std::string> roots = RootNames(*world);
    // Audio managers come from the audio module; without it they are reported, not created.
    const std::vector<std::string> expected = {"Boot",        "TimeManager",  "JsonManager",
                                               "DataManager", "SceneManager", "MonoHelpers"};
    EXPECT_EQ(roots, expected);
    // The settings JSON names no frame rate, so 60 is what applies when nothing is configured.
    EXPECT_EQ(world->GetTime().TargetFrameRate(), 60);
    EXPECT_GE(FramesUntilGame(*world), 0);
    // Boot is not persistent and leaves with InitScene. The managers persist, so they keep their
    // order and stand ahead of Ground, which arrives with Game.
    EXPECT_EQ(RootNames(*world), (std::vector<std::string>{"TimeManager", "JsonManager", "DataManager",
                                                           "SceneManager", "MonoHelpers", "Ground"}));
    for (engine::GameObject* root : world->Roots()) {
        if (root->Name() == "Ground") continue;
        EXPECT_TRUE(root->IsPersistent()) << root->Name();
    }
}

TEST_F(BootFixture, SecondBootRemovesItselfAndCreatesNothing) {
    Settings("");
    auto world = MakeWorld();
    world->LoadScene("InitScene");
    ASSERT_GE(FramesUntilGame(*world), 0);
    // Counted while Game is active: the five managers plus Ground. Loading InitScene again drops
    // Ground, and the new Boot removes itself, which gives one object less.
    const size_t objects = world->ObjectCount();
    world->LoadScene("InitScene");
    world->RunFrame(1.0 / 60);
    EXPECT_EQ(world->Find("Boot"), nullptr);
    EXPECT_EQ(world->ObjectCount(), objects - 1) << "Ground left with the Game scene; nothing was added";
    // A boot that had gone on would have switched to Game within these frames, so staying in
    // InitScene shows that the second one stopped early.
    for (int i = 0; i < 30; ++i)
        world->RunFrame(1.0 / 60);
    EXPECT_EQ(world->ActiveSceneName(), "InitScene") << "no scene change was requested";
}

TEST_F(BootFixture, PollsServicesAtEndOfFrameUntilAllLoaded) {
    Settings(R"("prefab:Quick", null, "prefab:Slow")");
    auto world = MakeWorld();
    world->LoadScene("InitScene");
    EXPECT_EQ(CountdownService::started, 2) << "the empty entry is skipped";
    EXPECT_NE(world->Find("Slow"), nullptr);
    // Slow reports loaded on its fourth poll: polls at creation and at the ends of frames 0, 1, 2.
    world->RunFrame(1.0 / 60);
    world->RunFrame(1.0 / 60);
    EXPECT_NE(world->Find("Slow"), nullptr);
    // This frame ends with the poll that sees the countdown at 0, and the destroy flags are acted
    // on in the same frame.
    world->RunFrame(1.0 / 60);
    EXPECT_EQ(world->Find("Slow"), nullptr) << "both destroy flags: the object went";
    EXPECT_NE(world->Find("Quick"), nullptr) << "no destroy flag: the clone stays in the first scene";
    EXPECT_GE(FramesUntilGame(*world), 0);
    EXPECT_EQ(world->Find("Quick"), nullptr) << "and goes with it";
}

// The boot has no timeout. One poll per frame over 200 frames barely dents a countdown of a
// million, so Game is never requested.
TEST_F(BootFixture, ServiceThatNeverLoadsHoldsTheBoot) {
    assets.Prefab(
        "Never",
        R"({"name": "Never", "components": [{"type": "CountdownService", "pollsUntilLoaded": 1000000}]})");
    Settings(R"("prefab:Never")");
    auto world = MakeWorld();
    world->LoadScene("InitScene");
    EXPECT_EQ(FramesUntilGame(*world, 200), -1);
}

TEST_F(BootFixture, DestroyedServiceIsDroppedFromThePolls) {
    assets.Prefab(
        "Never",
        R"({"name": "Never", "components": [{"type": "CountdownService", "pollsUntilLoaded": 1000000}]})");
    Settings(R"("prefab:Never")");
    auto world = MakeWorld();
    world->LoadScene("InitScene");
    world->RunFrame(1.0 / 60);
    // Destroyed between frames, after the service has been polled at least once. The countdown is
    // still far from done, so reaching Game proves that the boot stopped waiting for it.
    world->DestroyImmediate(world->Find("Never"));
    EXPECT_GE(FramesUntilGame(*world), 0);
}

TEST_F(BootFixture, ConditionSwitchedOnButMissingFallsBackToFirstScene) {
    // Switches the condition on without naming one, which is the mismatch under test.
    Settings("", R"(, "firstSceneConditionEnabled": true)");
    auto world = MakeWorld();
    world->LoadScene("InitScene");
    EXPECT_GE(FramesUntilGame(*world), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "The first-scene condition is switched on but not set; loading Game"));
}

TEST_F(BootFixture, MalformedSettingsStopTheProgramWithTheReason) {
    // The text breaks off with two braces still open, so the record cannot be parsed.
    assets.Resource("OrvaneSettings",
                    R"({"type": "OrvaneSettings", "sceneManagement": {"firstSceneToLoad": 5)");
    auto world = MakeWorld();
    world->LoadScene("InitScene");
    EXPECT_TRUE(world->QuitRequested());
    EXPECT_EQ(world->ExitCode(), 1);
    // Exactly one error also shows that the boot stopped ahead of the managers: in a normal boot
    // here, the unregistered audio managers add errors of their own.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(SceneManager::Instance(), nullptr);
}

TEST_F(BootFixture, AFirstSceneThatCannotLoadEndsTheRunWithOneError) {
    struct Case {
        const char* name;
        const char* game;
        const char* error;
    };
    // Columns count from 1 and point just past the end of cut-off text: the malformed scene has 13
    // characters and fails at column 14, the lone brace in Broken fails at column 2.
    const Case cases[] = {
        {"malformed scene", R"({"objects": [)", "Game.json: line 1, column 14: "},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "unknown component type \"Nope\""},
        {"missing prefab", R"({"objects": [{"prefab": "Absent"}]})", "Absent.json: file not found"},
        {"malformed prefab", R"({"objects": [{"prefab": "Broken"}]})", "Broken.json: line 1, column 2: "},
        {"missing sprite",
         R"({"objects": [{"name": "A", "components": [{"type": "Image", "_sprite": "Absent"}]}]})",
         "Absent.png: file not found"},
    };
    // SetUp does not register the UI types. Image has to be known for the missing sprite case to
    // fail on the file and not on the component type.
    engine::RegisterUiTypes(engine::TypeRegistry::Global());
    assets.Prefab("Broken", "{");
    for (const Case& c : cases) {
        Settings("");
        assets.Scene("Game", c.game);
        auto world = MakeWorld();
        // The capture is shared by all cases, so old lines must go before errors are counted.
        log.Clear();
        world->LoadScene("InitScene");
        for (int frame = 0; frame < 60 && !world->QuitRequested(); ++frame)
            world->RunFrame(1.0 / 60);
        EXPECT_TRUE(world->QuitRequested()) << c.name;
        EXPECT_EQ(world->ExitCode(), 1) << c.name;
        // The fixture has no audio managers; those are reported at creation.
        std::vector<std::string> errors;
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error && !line.text.ends_with("is not registered"))
                errors.push_back(line.text);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // A failed load leaves the boot scene active; there is no half-loaded Game.
        EXPECT_EQ(world->ActiveSceneName(), "InitScene") << c.name;
    }
}

TEST_F(BootFixture, WithoutSettingsOrAFirstSceneTheBootSaysWhyAndStops) {
    struct Case {
        const char* name;
        bool settings;
        const char* error;
    };
    const Case cases[] = {
        {"no settings record", false, "OrvaneSettings.json is missing, so there is no first scene to load"},
        {"the boot scene as the first", true,
         "The first scene to load is InitScene, the boot's own scene: nothing would start"},
    };
    for (const Case& c : cases) {
        // The asset folder is shared by the cases, so the record is removed each time; removing a
        // file that does not exist is not an error.
        std::filesystem::remove(assets.Root() / "resources" / "OrvaneSettings.json");
        if (c.settings)
            assets.Resource("OrvaneSettings", R"({"type": "OrvaneSettings",
                "sceneManagement": {"firstSceneToLoad": "InitScene"},
                "optionalManagers": {"jsonClient": "prefab:JsonClient"}})");
        // Without this, the second case could be answered from the settings cached by the first.
        OrvaneSettings::SetInstance(nullptr);
        auto world = MakeWorld();
        world->LoadScene("InitScene");
        for (int frame = 0; frame < 10 && !world->QuitRequested(); ++frame)
            world->RunFrame(1.0 / 60);
        EXPECT_TRUE(world->QuitRequested()) << c.name;
        EXPECT_EQ(world->ExitCode(), 1) << c.name;
        bool said = false;
        // Lines from both cases pile up in the log, so the search relies on the two messages being
        // different.
        for (const engine::LogLine& line : log.Lines())
            said = said ||
                   (line.level == engine::LogLevel::Error && line.text.find(c.error) != std::string::npos);
        EXPECT_TRUE(said) << c.name;
    }
}

TEST_F(BootFixture, MissingSettingsUseConstructionDefaults) {
    auto world = MakeWorld();
    // No record was written, yet Instance still hands back a usable object filled with defaults.
    auto settings = OrvaneSettings::Instance(*world);
    EXPECT_TRUE(settings->initialization.serviceInitializers.empty());
    EXPECT_FALSE(settings->optionalManagers.networkManagerEnabled);
    EXPECT_TRUE(settings->optionalManagers.inputManagerEnabled);
    EXPECT_TRUE(settings->optionalManagers.monoHelpersEnabled);
    EXPECT_TRUE(settings->optionalManagers.tapticEnabled);
    // This default is the boot's own scene, which the boot refuses as a first scene, so a missing
    // record cannot pass for a working setup.
    EXPECT_EQ(settings->sceneManagement.firstSceneToLoad, SceneName::InitScene);
    EXPECT_FALSE(settings->optionalManagers.jsonClient);
}

}  // namespace
}  // namespace framework

namespace framework {
namespace {

TEST_F(BootFixture, LoadingScreenFillsAndStaysOverTheFirstGameFrameOnly) {
    engine::RegisterUiTypes(engine::TypeRegistry::Global());
    Settings("");
    // Replaces the fixture's InitScene. The "@bar" value points at the child with the id "bar",
    // which connects the progress bar to its Image.
    assets.Scene("InitScene", R"({"objects": [
        {"name": "Boot", "components": [{"type": "Initializer"}]},
        {"name": "Loading", "components": [{"type": "LoadingScreen", "_progressBar": "@bar"}],
         "children": [{"id": "bar", "name": "Bar", "components": [{"type": "Image", "_fillMethod": "Horizontal",
                                                                    "_fillAmount": 0}]}]}]})");
    auto world = MakeWorld();
    world->LoadScene("InitScene");
    // The Ref turns false once the image is destroyed, so it can be tested safely after the
    // loading screen has gone.
    engine::Ref<engine::Image> bar = world->Find("Bar")->GetComponent<engine::Image>();
    float lastFill = 0.f;
    int frame = 0;
    for (; frame < 60 && world->ActiveSceneName() != "Game"; ++frame) {
        world->RunFrame(1.0 / 60);
        ASSERT_TRUE(bar);
        EXPECT_GE(bar->FillAmount(), lastFill) << "the bar only grows";
        lastFill = bar->FillAmount();
    }
    ASSERT_EQ(world->ActiveSceneName(), "Game");
    EXPECT_NE(world->Find("Loading"), nullptr) << "kept through the switch";
    // The game's first frame reports the load done: the bar is full while that frame is drawn.
    float fillWhenDone = -1.f;
    // Added only after Game became active, so it catches the report made in the next frame. The
    // starting value of -1 lies outside the fill range and stands for an event that never came or
    // a bar already destroyed.
    SceneManager::Instance()->OnSceneLoadEndedEvent().Add(
        [&](LoadSceneResult, SceneName) { fillWhenDone = bar ? bar->FillAmount() : -1.f; });
    world->RunFrame(1.0 / 60);
    EXPECT_EQ(fillWhenDone, 1.f);
    EXPECT_EQ(world->Find("Loading"), nullptr) << "gone once the first game frame has been drawn under it";
}

}  // namespace
}  // namespace framework
