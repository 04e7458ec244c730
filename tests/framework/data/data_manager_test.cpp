/*
 * Checks typed preference access on top of one world's raw preference store: which manager a key
 * is routed to, how bad key descriptions are contained, and how whole objects are kept as JSON
 * text. Each test calls Boot, which writes a settings asset, builds a world over the temporary
 * assets and creates the JSON and data managers. The test then writes through the framework and
 * inspects the raw store, or the other way round. The settings instance and the console switch are
 * global, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/data/DataManager.h"
#include "framework/data/FrameworkDataTypes.h"
#include "framework/json/FrameworkJsonTypes.h"
#include "framework/json/JsonManager.h"
#include "framework/json/MissingJsonConverter.h"
#include "tests/support/TempAssets.h"

namespace framework {
namespace {

/// A record stored whole as JSON under one key.
struct Loadout {
    int rifle = 0;
    std::string name;
    std::vector<float> ranges;
    friend bool operator==(const Loadout&, const Loadout&) = default;
    static void Reflect(auto& type) {
        type.Field("rifle", &Loadout::rifle).Field("name", &Loadout::name).Field("ranges", &Loadout::ranges);
    }
};

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkCoreTypes(engine::TypeRegistry::Global());
        RegisterFrameworkJsonTypes(engine::TypeRegistry::Global());
        RegisterFrameworkDataTypes(engine::TypeRegistry::Global());
        // Drops settings left by an earlier test, so that the asset written by Boot is the one in
        // force.
        OrvaneSettings::SetInstance(nullptr);
        engine::Log::SetConsoleEnabled(false);
        assets.Prefab("Extended", R"({"name": "Extended", "components": [{"type": "ExtendedJsonClient"}]})");
        assets.Prefab("Engine", R"({"name": "Engine", "components": [{"type": "EngineJsonClient"}]})");
        assets.Resource("EncryptedPrefsSettings",
                        R"({"type": "EncryptedPrefsSettings", "privateKey": "abcdefghij0123456789",
                            "salts": ["aaaaaaa1","aaaaaaa2","aaaaaaa3","aaaaaaa4","aaaaaaa5",
                                      "aaaaaaa6","aaaaaaa7","aaaaaaa8","aaaaaaa9","aaaaaaa0"]})");
    }
    void TearDown() override {
        engine::Log::SetConsoleEnabled(true);
        OrvaneSettings::SetInstance(nullptr);
    }

    /// Boots the JSON and data managers with the given back end prefab ("" for none) and keys.
    DataManager& Boot(const std::string& jsonClient, const std::string& keys = "") {
        // The result is spliced into JSON as it stands, so the quotes belong to the value:
        // "Extended" becomes "prefab:Extended" in quotes, while an empty name becomes a bare null.
        const std::string client = jsonClient.empty() ? "null" : "\"prefab:" + jsonClient + "\"";
        // The keys text is pasted raw between the array brackets: callers pass comma-separated
        // JSON objects, and the default gives an empty list.
        assets.Resource("OrvaneSettings",
                        R"({"type": "OrvaneSettings", "optionalManagers": {"jsonClient": )" + client +
                            R"(}, "customPrefs": {"keys": [)" + keys + "]}}");
        engine::WorldOptions options;
        options.assetRoot = assets.Root();
        // On a second Boot in one test this assignment destroys the previous world before the new
        // managers are created below.
        world = std::make_unique<engine::World>(options);
        world->CreateObject("JsonManager")->AddComponent<JsonManager>();
        world->CreateObject("DataManager")->AddComponent<DataManager>();
        return *DataManager::Instance();
    }
    // Reaches the store beneath the managers, without routing or digests. It needs a world, so
    // Boot has to come first, and the reference is of no use after another Boot.
    engine::PreferenceStore& Store() { return engine::Preferences::Of(*world); }

    // Members are destroyed in reverse order, so the world goes before the assets it was built
    // over.
    testing_support::TempAssets assets;
    engine::LogCapture log;
    std::unique_ptr<engine::World> world;
};

TEST_F(DataFixture, FreshInstallDefaultsAndStoredKeys) {
    DataContainer& data = Boot("Extended").DataContainer();
    EXPECT_EQ(data.Money(), 0);
    EXPECT_EQ(data.Meat(), 0);
    EXPECT_EQ(data.CurrentRifle(), 0);
    EXPECT_EQ(data.MasterVolume(), 1.f);
    EXPECT_EQ(data.MusicVolume(), 1.f);
    EXPECT_TRUE(data.IsFirstLaunch());
    data.SetIsFirstLaunch(false);
    // The fallback of -1 tells a stored 0 from a key that was never written; the flag is kept as
    // an integer.
    EXPECT_EQ(Store().GetInt("IsFirstLaunch", -1), 0);
    data.SetMoney(250);
    EXPECT_EQ(Store().GetInt("Money", -1), 250);
    DataContainer other(*DataManager::Instance());
    EXPECT_EQ(other.Money(), 250) << "nothing is cached";
}

// Descriptions are taken in order and the first bad one ends the list. Money and Meat come before
// Gold and are routed, CurrentRifle comes after it and gets no manager. MasterVolume has a manager
// without being listed, while IsFirstLaunch has none.
TEST_F(DataFixture, KeyRoutingFollowsDescriptionsAndStopsAtABadOne) {
    DataManager& manager = Boot("Extended", R"({"name": "Money", "encrypted": true}, {"name": "Meat"},
                                               {"name": "Gold"}, {"name": "CurrentRifle"})");
    EXPECT_EQ(manager.GetManager(PrefsKey::Money), &manager.EncryptedPrefsManager());
    EXPECT_EQ(manager.GetManager(PrefsKey::Meat), &manager.DefaultPrefsManager());
    EXPECT_EQ(manager.GetManager(PrefsKey::MasterVolume), &manager.DefaultPrefsManager());
    EXPECT_EQ(manager.GetManager(PrefsKey::CurrentRifle), nullptr)
        << "descriptions after the bad one are not added";
    EXPECT_EQ(manager.GetManager(PrefsKey::IsFirstLaunch), nullptr);
    EXPECT_EQ(manager.GetManager(static_cast<PrefsContainerType>(2)), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(manager.DataContainer().Money(), 0) << "the manager works after the bad entry";
}

// MusicVolume appears once in this list, so it collides with a description that exists without it.
// The collision costs one logged error and ends the list, which leaves Money without a manager.
TEST_F(DataFixture, DuplicateDescriptionIsContained) {
    DataManager& manager = Boot("Extended", R"({"name": "MusicVolume"}, {"name": "Money"})");
    EXPECT_EQ(manager.GetManager(PrefsKey::Money), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(DataFixture, JsonObjectsUnderAKeyWithEitherBackEnd) {
    // 10.5 and 20 are exact in binary, so the exact float comparison in the defaulted equality
    // still holds after a trip through text.
    const Loadout loadout{2, "Hunter", {10.5f, 20.f}};
    std::string texts[2];
    int i = 0;
    for (const char* backEnd : {"Extended", "Engine"}) {
        SCOPED_TRACE(backEnd);
        IPrefsManager& store = Boot(backEnd).DefaultPrefsManager();
        store.Set(PrefsKey::CurrentRifle, loadout);
        EXPECT_EQ(store.Get<Loadout>(PrefsKey::CurrentRifle), loadout);
        texts[i++] = Store().GetString("CurrentRifle");
        // The first pass leaves bad text under Meat, so this check in the second pass also relies
        // on the new world starting with an empty store.
        EXPECT_EQ(store.Get<Loadout>(PrefsKey::Meat, Loadout{7, "d", {}}), (Loadout{7, "d", {}}))
            << "absent key gives the default";
        Store().SetString("Meat", "{not json");
        EXPECT_EQ(store.Get<Loadout>(PrefsKey::Meat, Loadout{7, "d", {}}), Loadout{})
            << "bad text gives zero";
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
        // Each pass has to log its own error; without the clear, the first pass's error would
        // satisfy the second one's check.
        log.Clear();
    }
    EXPECT_NE(texts[0], texts[1]) << "the back ends write different text for the same call";
}

// A read without a back end logs an error and returns a zero object, but a write throws, so the
// caller cannot mistake it for saved. Integer values do not pass through JSON and keep working.
TEST_F(DataFixture, NoBackEndFailsOnlyTheJsonOperations) {
    DataManager& manager = Boot("");
    IPrefsManager& store = manager.DefaultPrefsManager();
    EXPECT_EQ(store.Get<Loadout>(PrefsKey::Money), Loadout{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No JSON back end configured"));
    EXPECT_THROW(store.Set(PrefsKey::Money, Loadout{}), MissingJsonBackEndError);
    manager.DataContainer().SetMeat(4);
    EXPECT_EQ(manager.DataContainer().Meat(), 4);
}

// Both managers sit on the same store, so clearing through the encrypted one also removes Money,
// whichever manager wrote it, and a key that was written past the framework.
TEST_F(DataFixture, ClearRemovesKeysWrittenDirectly) {
    DataManager& manager = Boot("Extended");
    Store().SetInt("Main_progress", 40);
    manager.DataContainer().SetMoney(3);
    manager.EncryptedPrefsManager().Clear();
    EXPECT_FALSE(Store().HasKey("Main_progress"));
    EXPECT_FALSE(Store().HasKey("Money"));
}

}  // namespace
}  // namespace framework
