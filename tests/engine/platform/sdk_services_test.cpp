/*
 * Checks how services that belong to a World choose where they write. The save folder is looked up
 * through the world, the kind of analytics behind SdkServices follows from that folder, and
 * running a frame of the world completes the initialisation that was asked for earlier. Each test
 * builds its own World, so no service carries over from one test to the next. Where a folder is
 * wanted, the test sets it before it asks for the services.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DesktopAnalytics.h"
#include "engine/platform/RecordingAnalytics.h"
#include "engine/platform/SaveFolder.h"
#include "engine/platform/SdkServices.h"
#include "engine/prefs/Preferences.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SdkServicesTest : public ::testing::Test {
protected:
    SdkServicesTest() { Log::SetConsoleEnabled(false); }
    ~SdkServicesTest() override { Log::SetConsoleEnabled(true); }

    // A missing file counts as 0 lines, because the first getline already fails; a last line
    // without a newline still counts.
    int LineCount(const fs::path& file) const {
        std::ifstream in(file);
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        return lines;
    }

    testing_support::ScratchFolder _scratch;
    // Refers into _scratch, so it must stay declared after it: members are initialised in
    // declaration order.
    const fs::path& _folder = _scratch.Path();
};

TEST_F(SdkServicesTest, TheSaveFolderIsTheOneSetElseThePreferenceStoresElseNone) {
    World world;
    EXPECT_TRUE(SaveFolder::Of(world).empty());
    Preferences::Of(world);  // an in-memory store saves nothing
    EXPECT_TRUE(SaveFolder::Of(world).empty());

    ASSERT_TRUE(world.GetSystem<Preferences>()->Store().Open(_folder / "prefs"));
    EXPECT_EQ(SaveFolder::Of(world), _folder / "prefs");
    // The preference store is still open on "prefs" here, so this shows that the explicit folder
    // wins.
    SaveFolder::Set(world, _folder / "explicit");
    EXPECT_EQ(SaveFolder::Of(world), _folder / "explicit");
}

TEST_F(SdkServicesTest, AnalyticsWritesIntoTheSaveFolderAndTheSdksAdvanceEveryFrame) {
    World world;
    SaveFolder::Set(world, _folder);
    SdkServices& sdks = SdkServices::Of(world);
    EXPECT_EQ(&SdkServices::Of(world), &sdks);
    ASSERT_NE(dynamic_cast<DesktopAnalytics*>(&sdks.Analytics()), nullptr);

    int callbacks = 0;
    sdks.Analytics().Initialize();
    sdks.Social().Initialize([&] { ++callbacks; });
    // Initialize only queues the callback; the frame below delivers it.
    EXPECT_EQ(callbacks, 0);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(sdks.Social().IsInitialized());
    ASSERT_TRUE(sdks.Analytics().IsInitialized());
    sdks.Analytics().SendDesignEvent("AppLaunch");
    EXPECT_EQ(LineCount(_folder / "analytics.jsonl"), 1);
}

TEST_F(SdkServicesTest, ARunThatSavesNothingKeepsItsEventsInMemory) {
    // With an empty save folder, a joined file name would be relative and land in the current
    // folder, which is why the test looks there.
    const fs::path before = fs::current_path();
    World world;
    SdkServices& sdks = SdkServices::Of(world);
    auto* recording = dynamic_cast<RecordingAnalytics*>(&sdks.Analytics());
    ASSERT_NE(recording, nullptr);
    LogCapture log;
    sdks.Analytics().SendDesignEvent("Early");  // dropped: not initialised
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    sdks.Analytics().Initialize();
    world.RunFrame(1.0 / 60);
    sdks.Analytics().SendDesignEvent("AppLaunch");
    EXPECT_EQ(recording->Events(), (std::vector<std::string>{"AppLaunch"}));
    EXPECT_FALSE(fs::exists(before / "analytics.jsonl"));
}

}  // namespace
}  // namespace engine
