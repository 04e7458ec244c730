/*
 * Drives the desktop analytics and social backends by hand, calling their updates in place of a
 * running frame loop. An initialisation request only starts the work; the outcome arrives in a
 * later update, and the tests count updates to pin down which one. Analytics results are read back
 * from the file in a scratch folder and from captured log counts, social results from what the
 * completion callback records.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DesktopAnalytics.h"
#include "engine/platform/DesktopSocial.h"
#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SdkBackendsTest : public ::testing::Test {
protected:
    // The console switch is static, so the destructor turns it back on for whatever runs after
    // this fixture.
    SdkBackendsTest() { Log::SetConsoleEnabled(false); }
    ~SdkBackendsTest() override { Log::SetConsoleEnabled(true); }

    // Opens the file anew on each call and gives an empty list if it cannot be opened. Tests call
    // this while the backend is still alive, so an event must have reached the file by the time
    // its send returns.
    std::vector<std::string> Lines() const {
        std::ifstream in(_folder / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Must stay declared before `_folder`, whose initialiser calls into it: members are
    // initialised in declaration order.
    testing_support::ScratchFolder _scratch;
    const fs::path& _folder = _scratch.Path();
};

// Whether `line` is the JSON line of one event: the time in its exact form ('d' stands for a
// digit) and the name as the JSON string `escapedName`.
bool IsEventLine(const std::string& line, const std::string& escapedName) {
    const std::string timeForm = "dddd-dd-ddTdd:dd:dd.dddZ";
    const std::string head = "{\"t\": \"";
    const std::string tail = "\", \"event\": \"" + escapedName + "\"}";
    // The exact length keeps the indexing below in range and stops head and tail from overlapping.
    // For "AppLaunch" it is 7 + 24 + 24 = 55 characters.
    if (line.size() != head.size() + timeForm.size() + tail.size()) return false;
    if (!line.starts_with(head) || !line.ends_with(tail)) return false;
    for (size_t i = 0; i < timeForm.size(); ++i) {
        const char c = line[head.size() + i];
        // The cast matters because `std::isdigit` is undefined for negative `char` values.
        if (timeForm[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != timeForm[i])
            return false;
    }
    return true;
}

TEST_F(SdkBackendsTest, AnalyticsAppendsOneJsonLinePerEventOnceInitialised) {
    LogCapture log;
    {
        // The inner scope destroys this instance before the second one uses the same file.
        DesktopAnalytics analytics(_folder);
        EXPECT_EQ(analytics.FilePath(), _folder / "analytics.jsonl");
        analytics.SendDesignEvent("Early");  // before initialisation: dropped
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        analytics.Initialize();
        EXPECT_FALSE(analytics.IsInitialized());
        analytics.Update();
        ASSERT_TRUE(analytics.IsInitialized());
        analytics.SendDesignEvent("AppFirstLaunch");
        analytics.SendDesignEvent("Odd \"name\"\\\n");
    }
    DesktopAnalytics again(_folder);  // a later run appends to the same file
    again.Initialize();
    again.Update();
    again.SendDesignEvent("AppLaunch");

    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(IsEventLine(lines[0], "AppFirstLaunch")) << lines[0];
    // In the raw string the quotes, backslash and newline are two-character escapes. An unescaped
    // newline would split the event and break the count of three lines.
    EXPECT_TRUE(IsEventLine(lines[1], R"(Odd \"name\"\\\n)")) << lines[1];
    EXPECT_TRUE(IsEventLine(lines[2], "AppLaunch")) << lines[2];
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SdkBackendsTest, AnalyticsCanBeDelayedOrFailed) {
    LogCapture log;
    DesktopAnalytics analytics(_folder);
    analytics.SetInitDelay(2);
    analytics.FailNextInitializations(1);
    analytics.Initialize();
    // A delay of 2 lets two updates pass and settles the request in the third, here as the one
    // queued failure.
    for (int update = 1; update <= 3; ++update)
        analytics.Update();
    EXPECT_FALSE(analytics.IsInitialized());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    analytics.Initialize();
    analytics.Update();
    analytics.Update();
    EXPECT_FALSE(analytics.IsInitialized());
    analytics.Update();
    EXPECT_TRUE(analytics.IsInitialized());
    analytics.SendDesignEvent("AppLaunch");
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(SdkBackendsTest, AnalyticsWithAnUnwritableFolderLogsOneErrorAndGoesOn) {
    // A regular file in the middle of the path makes creating the folder impossible, whatever
    // rights the user has.
    std::ofstream(_folder / "blocker") << "a file where a folder should be";
    LogCapture log;
    DesktopAnalytics analytics(_folder / "blocker" / "save");
    analytics.Initialize();
    analytics.Update();
    analytics.SendDesignEvent("AppLaunch");
    analytics.SendDesignEvent("AppLaunch");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SdkBackendsTest, SocialCallbackRunsOncePerRequestInsideALaterUpdate) {
    // The start-up service's pattern: each failed completion requests again from its callback.
    DesktopSocial social;
    social.SetInitDelay(2);
    social.FailNextInitializations(2);
    std::vector<int> callbackUpdates;
    std::vector<bool> initializedAtCallback;
    int update = 0;
    // Captures itself by reference to pass itself on again, and reads `update` from outside the
    // loop to note the current number.
    std::function<void()> onComplete = [&] {
        callbackUpdates.push_back(update);
        initializedAtCallback.push_back(social.IsInitialized());
        if (!social.IsInitialized()) social.Initialize(onComplete);
    };
    social.Initialize(onComplete);
    EXPECT_TRUE(callbackUpdates.empty());
    for (update = 1; update <= 12; ++update)
        social.Update();

    // Each request takes three updates, and one made inside a callback starts counting with the
    // next update. Two failures land at 3 and 6, success at 9; updates 10 to 12 show that nothing
    // runs afterwards.
    EXPECT_EQ(callbackUpdates, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(initializedAtCallback, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(social.IsInitialized());
}

TEST_F(SdkBackendsTest, SocialWithoutDelayCompletesInTheNextUpdateAndStaysInitialised) {
    DesktopSocial social;
    int calls = 0;
    social.Initialize([&] { ++calls; });
    social.Update();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(social.IsInitialized());

    // A queued failure must not undo an initialisation that already succeeded, and a null callback
    // must be accepted.
    social.FailNextInitializations(1);
    social.Initialize(nullptr);
    social.Update();
    EXPECT_TRUE(social.IsInitialized());
}

}  // namespace
}  // namespace engine
