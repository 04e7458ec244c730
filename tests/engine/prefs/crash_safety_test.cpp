// A child process writes through the store frame after frame and is killed with SIGKILL at a
// random moment (including during its open); the store it leaves must be whole every time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs frames until killed. Each frame changes a pair of keys that must always agree, a counter,
// and a key that comes and goes; after each commit it reports the counter down the pipe.
[[noreturn]] void WriteFramesUntilKilled(const fs::path& folder, int reportFd) {
    Log::SetConsoleEnabled(false);
    PreferenceStore store;
    store.Open(folder);
    std::int32_t counter = store.GetInt("Counter");
    for (;;) {
        ++counter;
        store.SetInt("PairA", counter);
        store.SetString("Filler", std::string(static_cast<size_t>(counter % 500), 'f'));
        if (counter % 3 == 0) {
            store.DeleteKey("Blink");
        } else {
            store.SetFloat("Blink", static_cast<float>(counter));
        }
        store.SetInt("Counter", counter);
        store.SetString("PairB", std::to_string(counter));
        store.CommitFrame();
        if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(1);
    }
}

// The counter last reported by the child, or `fallback` when it reported none.
std::int32_t LastReported(int readFd, std::int32_t fallback) {
    std::int32_t value = fallback;
    std::int32_t read_value;
    while (read(readFd, &read_value, sizeof read_value) == sizeof read_value)
        value = read_value;
    return value;
}

TEST(PreferenceStoreCrashTest, KillsAtRandomMomentsNeverLeaveHalfAFrameOrLoseMoreThanOne) {
    prefs_test::ScratchFolder folder;
    const fs::path file = folder.Path() / "prefs.sqlite3";
    std::mt19937 random(20240607);
    // Mostly short lives, so that many kills land in the open and the first frames.
    std::uniform_int_distribution<int> lifeMicroseconds(0, 25000);
    std::int32_t stored = 0;

    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            WriteFramesUntilKilled(folder.Path(), pipeFds[1]);
        }
        close(pipeFds[1]);
        // Every other kill waits for the writer's first committed frame, so that half the kills
        // land among running frames however long a busy machine takes to open the store; the
        // rest may land anywhere from the start, the open included.
        std::int32_t first = stored;
        if (round % 2 == 1) {
            ASSERT_EQ(read(pipeFds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first))
                << "the writer committed no frame";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(lifeMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        const std::int32_t reported = LastReported(pipeFds[0], first);
        close(pipeFds[0]);

        ASSERT_EQ(prefs_test::Sqlite(file, "PRAGMA integrity_check"), "ok");
        LogCapture log;
        Log::SetConsoleEnabled(false);
        PreferenceStore store;
        ASSERT_TRUE(store.Open(folder.Path()));
        Log::SetConsoleEnabled(true);
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << log.Lines()[0].text;

        const std::int32_t counter = store.GetInt("Counter");
        // Every reported frame was committed; at most one more (committed, not yet reported).
        ASSERT_GE(counter, reported);
        ASSERT_LE(counter, reported + 1);
        if (counter > 0) {
            ASSERT_EQ(store.GetInt("PairA"), counter);
            ASSERT_EQ(store.GetString("PairB"), std::to_string(counter));
            ASSERT_EQ(store.GetString("Filler").size(), static_cast<size_t>(counter % 500));
            ASSERT_EQ(store.HasKey("Blink"), counter % 3 != 0);
        }
        stored = counter;
    }
}

}  // namespace
}  // namespace engine
