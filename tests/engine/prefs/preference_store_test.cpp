/*
 * Drives PreferenceStore through its public calls and then judges it by what it leaves on disk.
 * Setters change values in memory, CommitFrame or Close carries them to the SQLite file, and the
 * tests look at the result by opening a store again, by querying the file over a separate
 * connection or by comparing raw bytes. Forked children stand in for killed runs and for a second
 * process. The parameterised suites share one path: make a sound or broken file, damage it from
 * outside, open it, then check the file moved aside, the values kept and the number of error
 * lines.
 */
#include "engine/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string_view>

#include "engine/core/Log.h"
#include "tests/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

using prefs_test::Quoted;
using prefs_test::ReadFile;
using prefs_test::ScratchFolder;
using prefs_test::Sqlite;
using prefs_test::WriteFile;
namespace fs = std::filesystem;

class PreferenceStoreTest : public ::testing::Test {
protected:
    // The console switch is global to the process, so the destructor turns it back on for whatever
    // test runs next. LogCapture still counts lines while the console is off.
    PreferenceStoreTest() { Log::SetConsoleEnabled(false); }
    ~PreferenceStoreTest() override { Log::SetConsoleEnabled(true); }

    // Only builds the path. The file exists once a store has been opened on the folder or a test
    // has written it.
    fs::path File() const { return _folder.Path() / "prefs.sqlite3"; }

    ScratchFolder _folder;
};

// Values chosen to break naive storage: integer limits, float values a double round trip or a
// text form would alter, strings with NUL bytes, quotes and SQL.
TEST_F(PreferenceStoreTest, EveryTypeRoundTripsExactlyThroughTheFile) {
    // The explicit length of 3 keeps the NUL and the "b"; built from the literal alone, the string
    // would end after "a".
    const std::string nul("a\0b", 3);
    const std::string sql = "x'); DROP TABLE prefs; --";
    // The order of the variant's alternatives matters below, where the check switches on index():
    // 0 is the integer, 1 the float, and the rest is the string. The last two entries use the
    // awkward strings as keys instead of values.
    const std::vector<std::pair<std::string, PreferenceValue>> cases = {
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.zero", 0},
        {"float.third", 1.0f / 3.0f},
        {"float.whole", 3.0f},
        {"float.negzero", -0.0f},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.inf", -std::numeric_limits<float>::infinity()},
        {"string.empty", std::string()},
        {"string.utf8", std::string("H\xC3\xBC"
                                    "tte \xE2\x82\xAC")},
        {"string.nul", nul},
        {"string.sql", sql},
        {"string.long", std::string(100000, 'z')},
        {sql, 7},
        {nul, std::string("key with a NUL")},
    };
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(_folder.Path()));
        for (const auto& [key, value] : cases) {
            std::visit(
                // The key by an init-capture: clang 14 cannot capture a structured binding.
                [&store, &key = key](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The setter is chosen by the exact alternative, so 3.0f goes through SetFloat
                    // and can't slip into SetInt by conversion.
                    if constexpr (std::is_same_v<T, std::int32_t>) store.SetInt(key, v);
                    if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
                    if constexpr (std::is_same_v<T, std::string>) store.SetString(key, v);
                },
                value);
        }
        // NaN is kept out of the table because it compares unequal to itself, so the EXPECT_EQ
        // used for the other floats would fail even on a perfect round trip.
        store.SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
        store.CommitFrame();
    }
    // The table's 16 entries plus the NaN make 17 rows. A smaller count would mean that two keys
    // had collapsed into one or that a write was dropped.
    EXPECT_EQ(Sqlite(File(), "SELECT count(*) FROM prefs"), std::to_string(cases.size() + 1));
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store.HasKey(key));
        switch (value.index()) {
            case 0:
                // The fallback 99 is not among the integers in the table, so a lookup that fell
                // back to its default can't pass for the stored value.
                EXPECT_EQ(store.GetInt(key, 99), std::get<0>(value));
                break;
            case 1: {
                const float stored = store.GetFloat(key, 99.0f);
                EXPECT_EQ(stored, std::get<1>(value));
                // -0.0f == 0.0f is true, so the comparison above would miss a lost sign; signbit
                // tells the two apart.
                EXPECT_EQ(std::signbit(stored), std::signbit(std::get<1>(value)));
                break;
            }
            default:
                EXPECT_EQ(store.GetString(key, "default"), std::get<2>(value));
        }
    }
    EXPECT_TRUE(std::isnan(store.GetFloat("float.nan", 1.0f)));
}

TEST_F(PreferenceStoreTest, DefaultsForAbsentKeysAndForAnotherTypeThanStored) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_EQ(store.GetInt("Money", 5), 5);
    EXPECT_EQ(store.GetInt("Money"), 0);
    EXPECT_EQ(store.GetFloat("MasterVolume", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("Name", "none"), "none");
    // The reads above supplied defaults, and this makes sure that a read does not create the key.
    EXPECT_FALSE(store.HasKey("Money"));

    store.SetInt("Money", 250);
    EXPECT_EQ(store.GetInt("Money", -1), 250);  // read from memory before any commit
    // Types are not converted on reading: the integer 250 asked for as a float gives the caller's
    // default, not 250.0.
    EXPECT_EQ(store.GetFloat("Money", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("Money", "d"), "d");
    EXPECT_TRUE(store.HasKey("Money"));

    // A write of another type replaces the value, in memory and in the file.
    store.SetString("Money", "rich");
    // There was no CommitFrame, so the value found after reopening got to the file through Close.
    store.Close();
    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_EQ(store.GetInt("Money", -1), -1);
    EXPECT_EQ(store.GetString("Money"), "rich");
}

TEST_F(PreferenceStoreTest, WritesReachTheFileOnlyAtCommit) {
    // A process killed after one committed frame and some uncommitted writes.
    const pid_t child = fork();
    // From here two processes run the same code. The child must end inside its own branch, or it
    // would carry on with the parent's checks and the tests after them.
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore store;
        store.Open(_folder.Path());
        store.SetInt("Money", 1);
        store.SetInt("Money", 2);  // the later write of a frame wins
        store.SetInt("Meat", 3);
        store.CommitFrame();
        store.SetInt("Money", 4);
        store.SetString("Unsaved", "lost");
        // SIGKILL can't be caught, so neither Close nor the store's destructor runs and the two
        // writes after the commit have no way to the file.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Each row reads key|type|value, with type 0 for an integer. Money is 2, the last write before
    // the commit, rather than 1 or the uncommitted 4, and there is no row for Unsaved.
    EXPECT_EQ(Sqlite(File(), "SELECT key, type, value FROM prefs ORDER BY key"), "Meat|0|3\nMoney|0|2");

    // Close commits what is left and folds the journal into the database file.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    store.SetFloat("MusicVolume", 0.25f);
    EXPECT_TRUE(store.HasPendingWrites());
    store.Close();
    EXPECT_FALSE(store.HasPendingWrites());
    // Either no journal or an empty one is accepted. The exists test has to come first, because
    // file_size throws for a missing file.
    EXPECT_FALSE(fs::exists(File().string() + "-wal") && fs::file_size(File().string() + "-wal") > 0);
    // Type 1 marks a float. 0.25 has an exact binary form, so the text printed by SQLite is
    // predictable.
    EXPECT_EQ(Sqlite(File(), "SELECT type, value FROM prefs WHERE key = 'MusicVolume'"), "1|0.25");
    // WAL mode is recorded in the database file itself, so a separate connection sees it after the
    // store has closed.
    EXPECT_EQ(Sqlite(File(), "PRAGMA journal_mode"), "wal");
}

TEST_F(PreferenceStoreTest, AStoreInUseByAnotherProcessIsLeftAloneAndTheRunKeepsItsValuesInMemory) {
    PreferenceStore first;
    // This store stays open while the child runs; closing it earlier would give up the very lock
    // under test.
    ASSERT_TRUE(first.Open(_folder.Path()));
    first.SetInt("Money", 7);
    first.CommitFrame();

    // The lock is per process, so the second opener is a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log::SetConsoleEnabled(false);
        LogCapture log;
        PreferenceStore second;
        const bool opened = second.Open(_folder.Path(), std::chrono::milliseconds(300));
        // IsInUse separates this refusal from other failures to open, and the empty entry list
        // shows that the other process's values were not taken over.
        const bool inUse = second.IsInUse() && second.Entries().empty();
        second.SetInt("Money", 8);
        second.Close();
        // The refused opener must not treat a busy file as a damaged one: the file has to be in
        // place still, with no moved-aside copy next to it.
        bool leftAlone = fs::exists(File());
        for (const auto& item : fs::directory_iterator(_folder.Path()))
            leftAlone = leftAlone && !item.path().filename().string().starts_with("prefs.sqlite3.damaged-");
        // The findings travel in the exit code, since a failed expectation in the child would not
        // reach the parent's test result. _exit also skips destructors, so the child's inherited
        // copy of `first` does not close a database that the parent still uses.
        _exit(!opened && inUse && log.Count(LogLevel::Error) == 1 && leftAlone ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    first.SetInt("Meat", 1);
    first.Close();
    ASSERT_TRUE(first.Open(_folder.Path()));
    // 7 and not 8: the second opener's write stayed in its own memory, and the first store went on
    // saving after the attempt.
    EXPECT_EQ(first.GetInt("Money"), 7);
    EXPECT_EQ(first.GetInt("Meat"), 1);
}

TEST_F(PreferenceStoreTest, DeletesPersistIncludingDeleteAllFollowedByWritesInTheSameFrame) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(_folder.Path()));
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        store.SetInt("gone", 4);
        store.CommitFrame();

        store.DeleteKey("a");
        // This key already has a row in the file, so dropping the pending write is not enough; the
        // delete itself has to be carried out at the commit.
        store.SetInt("gone", 5);
        store.DeleteKey("gone");  // deleted after a write within the frame
        store.SetInt("back", 6);
        store.DeleteKey("back");
        store.SetInt("back", 7);  // written again after a delete within the frame
        // Deleting an unknown key must not upset the commit of the other changes in the frame.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("a"));
        store.CommitFrame();
    }
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(_folder.Path()));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(store.GetInt("b"), 2);
        EXPECT_EQ(store.GetInt("back"), 7);

        // The order within the frame has to survive until the commit. If the wipe were applied
        // after the write below, "after" would be lost; if it were forgotten, "b" and "back" would
        // return.
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        store.SetString("after", "kept");
        store.CommitFrame();
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    const std::vector<PreferenceEntry> entries = store.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "after");
}

TEST_F(PreferenceStoreTest, EntriesListEveryKeySortedWithItsType) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    // Written in the order b, c, a so that a sorted result can't be mere insertion order. Nothing
    // is committed, so the list comes from memory.
    store.SetString("b", "text");
    store.SetFloat("c", 0.5f);
    store.SetInt("a", 42);
    const std::vector<PreferenceEntry> entries = store.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(PreferenceTypeName(entries[0].Type()), "int");
    EXPECT_EQ(std::get<std::int32_t>(entries[0].value), 42);
    EXPECT_EQ(PreferenceTypeName(entries[1].Type()), "string");
    EXPECT_EQ(PreferenceTypeName(entries[2].Type()), "float");
}

TEST_F(PreferenceStoreTest, CreatesNestedSaveFolderAndTreatsAnEmptyFileAsNew) {
    const fs::path nested = _folder.Path() / "deep" / "er";
    {
        LogCapture log;
        PreferenceStore store;
        // Neither "deep" nor "er" exists yet, so Open has to create the whole chain of folders.
        ASSERT_TRUE(store.Open(nested));
        EXPECT_EQ(store.FilePath(), nested / "prefs.sqlite3");
        EXPECT_TRUE(fs::is_regular_file(nested / "prefs.sqlite3"));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    // A kill during the very first open can leave an empty file behind: that is no damage.
    WriteFile(File(), "");
    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    store.SetInt("x", 1);
    store.Close();
    EXPECT_EQ(Sqlite(File(), "SELECT value FROM prefs"), "1");
}

TEST_F(PreferenceStoreTest, DefaultSaveFolderFollowsXdgDataHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The text is copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointers serve only to tell whether the variable was set at all.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/player", 1);

    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(PreferenceStore::DefaultSaveFolder(), fs::path("/data/xdg/huntfield"));
    setenv("XDG_DATA_HOME", "relative/xdg", 1);  // only absolute paths count
    EXPECT_EQ(PreferenceStore::DefaultSaveFolder(), fs::path("/home/player/.local/share/huntfield"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::DefaultSaveFolder(), fs::path("/home/player/.local/share/huntfield"));

    // A variable that was unset is unset again, not set to an empty text, since the environment is
    // shared with the tests that follow.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST_F(PreferenceStoreTest, UnwritableSaveFolderKeepsValuesInMemoryForTheRun) {
    // A regular file can't contain a folder, so creating "save" below it fails whatever rights the
    // user has, unlike a test built on permission bits.
    WriteFile(_folder.Path() / "blocker", "a file where a folder should be");
    const fs::path folder = _folder.Path() / "blocker" / "save";
    LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(folder));
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The error line has to name the folder that was asked for, so that a player can find it.
    EXPECT_NE(log.Lines()[0].text.find(Quoted(folder)), std::string::npos);

    store.SetInt("Money", 10);
    store.CommitFrame();
    EXPECT_EQ(store.GetInt("Money"), 10);
    // Without a file there is nothing to retry, so the commit leaves no writes pending, and the
    // values stay readable even after Close.
    EXPECT_FALSE(store.HasPendingWrites());
    store.Close();
    EXPECT_EQ(store.GetInt("Money"), 10);
}

// A file size limit makes the journal writes of a commit fail, as a full disk would.
TEST_F(PreferenceStoreTest, FailedCommitIsLoggedOnceAndItsChangesAreRetried) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    // This commit goes through before the limit is lowered, so the failure below hits a store that
    // is already working.
    store.SetInt("Money", 1);
    store.CommitFrame();

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error that the store can handle.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process can raise the
    // soft one again without special rights.
    tight.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    LogCapture log;
    // 256 KiB in a single value can't fit in files capped at 64 KiB, so this commit is bound to
    // fail.
    store.SetString("Big", std::string(256 * 1024, 'b'));
    store.SetInt("Money", 2);
    store.CommitFrame();
    store.SetInt("Meat", 3);
    // A second failing commit, which still carries the big value from the first. It gives the
    // store a chance to log again, and the count below must stay at 1.
    store.CommitFrame();
    // The limit and the signal handler apply to the whole process, so both are put back before any
    // check that could leave the test early.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_EQ(store.GetInt("Money"), 2);  // memory keeps the newest values meanwhile
    // No new write precedes this commit: what it saves are the changes held over from the two that
    // failed.
    store.CommitFrame();
    EXPECT_FALSE(store.HasPendingWrites());
    store.Close();

    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_EQ(store.GetInt("Money"), 2);
    EXPECT_EQ(store.GetInt("Meat"), 3);
    EXPECT_EQ(store.GetString("Big").size(), 256u * 1024u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Without a checkpoint limit the journal grows to thousands of pages between checkpoints, which a
// small disk cannot hold.
TEST_F(PreferenceStoreTest, TheJournalStaysSmallOverManyCommits) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    const fs::path journal = File().string() + "-wal";
    std::uintmax_t largest = 0;
    // The 1500 frames write 4,500,000 bytes of values over 50 keys. A key comes round again after
    // 50 frames, and 50 % 26 is 24, so its letter differs each time and every frame really changes
    // a value.
    for (int frame = 0; frame < 1500; ++frame) {
        store.SetString("key" + std::to_string(frame % 50),
                        std::string(3000, static_cast<char>('a' + frame % 26)));
        store.CommitFrame();
        // file_size throws when the file is missing, so this line also requires the journal to be
        // there after each commit.
        largest = std::max(largest, fs::file_size(journal));
    }
    // The bound is 524,288 bytes, under an eighth of what the loop writes, so it holds only if the
    // journal's space is reused along the way.
    EXPECT_LE(largest, 512u * 1024u);
    store.Close();
    EXPECT_FALSE(fs::exists(journal) && fs::file_size(journal) > 0);
}

// Writes that never reached the file are reported, so that the program can say so at exit.
TEST_F(PreferenceStoreTest, WritesLostAtCloseOrToAStoreWithoutItsFileAreReported) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(_folder.Path()));
        store.SetInt("Money", 1);
        store.Close();
        EXPECT_EQ(store.UnsavedReason(), "");
    }
    {
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        PreferenceStore store;
        // Opened before the limit drops, so that it is the save that fails and not the opening.
        ASSERT_TRUE(store.Open(_folder.Path()));
        rlimit tight = saved;
        tight.rlim_cur = 64 * 1024;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        store.SetString("Big", std::string(256 * 1024, 'b'));
        store.SetInt("Money", 2);
        // Close is the last chance to save these writes. It fails under the limit, and the reason
        // it leaves behind must name the file.
        store.Close();
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previousHandler);
        EXPECT_NE(store.UnsavedReason().find(Quoted(File())), std::string::npos) << store.UnsavedReason();
        ASSERT_TRUE(store.Open(_folder.Path()));
        // The failed transaction left nothing of itself in the file: Money is still the 1 saved by
        // the first block, not 2.
        EXPECT_EQ(store.GetInt("Money"), 1) << "the older value is intact";
    }
    WriteFile(_folder.Path() / "blocker", "");
    LogCapture log;
    PreferenceStore unwritable;
    EXPECT_FALSE(unwritable.Open(_folder.Path() / "blocker" / "save"));
    EXPECT_EQ(unwritable.UnsavedReason(), "") << "nothing written, nothing lost";
    unwritable.SetInt("Money", 3);
    // A commit without a file behind it clears the pending writes but still has to remember that a
    // value was lost.
    unwritable.CommitFrame();
    EXPECT_NE(unwritable.UnsavedReason().find("cannot be written"), std::string::npos);

    PreferenceStore neverOpened;  // a tool's store in memory loses nothing it meant to save
    neverOpened.SetInt("Money", 4);
    neverOpened.Close();
    EXPECT_EQ(neverOpened.UnsavedReason(), "");
}

// Each case leaves something in place of the store that must be moved aside, untouched.
struct DamageCase {
    const char* name;
    // A plain function pointer, so a case may use a lambda without captures or a named function,
    // and gets all it needs from the path.
    void (*make)(const fs::path& file);
    const char* reason = "";  // what the error line must say is wrong
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const DamageCase& damage, std::ostream* out) {
    *out << damage.name;
}

void MakeTruncated(const fs::path& file) {
    {
        // The inner scope ends the store before the file is cut. Its destructor does the saving,
        // as there is no commit here. The 200 values of 300 characters make 60,000 bytes, enough
        // to spread over many pages.
        PreferenceStore store;
        ASSERT_TRUE(store.Open(file.parent_path()));
        for (int i = 0; i < 200; ++i)
            store.SetString("key" + std::to_string(i), std::string(300, 'v'));
    }
    // Keeping the first half leaves the start of a real database with its later pages gone, a
    // different kind of damage from a file that was never a database.
    fs::resize_file(file, fs::file_size(file) / 2);
}

// Returns void because the ASSERT macros leave a function with a plain return. A failure here ends
// only this helper, so the caller runs on and has to check the file itself.
void MakeOurs(const fs::path& file) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(file.parent_path()));
    store.SetInt("Money", 1);
}

const DamageCase DamageCases[] = {
    {"RandomBytes",
     [](const fs::path& file) {
         // The fixed seed gives the same 8192 bytes on every run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes)
             c = static_cast<char>(random());
         WriteFile(file, bytes);
     }},
    {"TextFile", [](const fs::path& file) { WriteFile(file, "Money=250\nMeat=3\n"); }},
    {"TruncatedDatabase", MakeTruncated},
    {"ForeignDatabase",
     [](const fs::path& file) { Sqlite(file, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"WrongSchemaVersion",
     [](const fs::path& file) {
         // A store that is sound apart from its version number, so the version alone must be what
         // sends it aside.
         MakeOurs(file);
         Sqlite(file, "PRAGMA user_version = 9");
     },
     "unknown schema version 9"},
    {"ReadOnlyDamagedFile",
     [](const fs::path& file) {
         WriteFile(file, "Money=250\n");
         // Mode 0444 bars writing to the file, but renaming it depends on the rights of its
         // folder, so it can still be moved aside.
         chmod(file.c_str(), 0444);
     }},
};

// Takes the folder and console handling from the base fixture. GoogleTest builds a new fixture for
// each case, so a moved-aside file from one case can't be counted in another.
class DamagedFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFileTest, IsMovedAsideWithOneErrorLineAndAFreshStoreStarts) {
    GetParam().make(File());
    // Read before the store opens, to compare later with the file moved aside.
    const std::string original = ReadFile(File());
    // An empty file would count as a new store rather than a damaged one, so a helper that failed
    // to write anything is stopped here.
    ASSERT_FALSE(original.empty());

    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_TRUE(store.Entries().empty());

    std::vector<fs::path> aside;
    for (const auto& item : fs::directory_iterator(_folder.Path()))
        if (item.path().filename().string().starts_with("prefs.sqlite3.damaged-"))
            aside.push_back(item.path());
    ASSERT_EQ(aside.size(), 1u);
    // The moved file must match byte for byte: opening may not repair, truncate or write to it
    // first.
    EXPECT_EQ(ReadFile(aside[0]), original);
    EXPECT_TRUE(aside[0].filename().string().ends_with("Z")) << aside[0];
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string& line = log.Lines().back().text;
    EXPECT_NE(line.find(Quoted(File())), std::string::npos) << line;
    // The line has to give both paths, the store's and that of the moved file, so that the old
    // data can be found again.
    EXPECT_NE(line.find(Quoted(aside[0])), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;

    store.SetInt("Money", 3);
    store.Close();
    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_EQ(store.GetInt("Money"), 3);
    // Still one line in total: the fresh store opened the second time without complaint, so the
    // damage is not reported at each start.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores. A new case needs a name of that form that is unique in its table.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Schema objects added from outside run or weigh on every commit; the values are still the
// player's, so the file goes aside and a fresh store starts from them.
struct ForeignObjectCase {
    const char* name;
    const char* sql;
};

void PrintTo(const ForeignObjectCase& c, std::ostream* out) {
    *out << c.name;
}

// Each statement adds one object to an otherwise sound store. The first trigger would empty the
// table after each insert and the second would set the values to 0 after an update, so such a file
// can't simply be kept in use.
const ForeignObjectCase ForeignObjectCases[] = {
    {"TriggerEmptyingTheStore", "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END"},
    {"TriggerOnUpdate", "CREATE TRIGGER stuck AFTER UPDATE ON prefs BEGIN UPDATE prefs SET value = 0; END"},
    {"Index", "CREATE INDEX by_value ON prefs (value)"},
    {"View", "CREATE VIEW money AS SELECT value FROM prefs WHERE key = 'Money'"},
    {"Table", "CREATE TABLE extra (x)"},
};

class ForeignSchemaTest : public PreferenceStoreTest,
                          public ::testing::WithParamInterface<ForeignObjectCase> {};

TEST_P(ForeignSchemaTest, TheFileGoesAsideAndAFreshStoreKeepsItsValues) {
    {
        // Leaving this block saves both values through the store's destructor and closes the file
        // before the outside connection changes it.
        PreferenceStore store;
        ASSERT_TRUE(store.Open(_folder.Path()));
        store.SetInt("Money", 250);
        store.SetString("Rifle", "Optic");
    }
    ASSERT_EQ(Sqlite(File(), GetParam().sql), "");
    // Taken after the foreign object was added, as the file moved aside must still contain that
    // object.
    const std::string original = ReadFile(File());

    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_EQ(store.GetInt("Money"), 250);
    EXPECT_EQ(store.GetString("Rifle"), "Optic");
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find("foreign schema objects"), std::string::npos) << log.Lines()[0].text;
    // The two values are Money and Rifle. The count tells the player how much was carried over.
    EXPECT_NE(log.Lines()[0].text.find("with the 2 values it held"), std::string::npos)
        << log.Lines()[0].text;
    std::vector<fs::path> aside;
    for (const auto& item : fs::directory_iterator(_folder.Path()))
        if (item.path().filename().string().starts_with("prefs.sqlite3.damaged-"))
            aside.push_back(item.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), original);

    store.SetInt("Meat", 6);
    store.SetInt("Money", 300);
    store.Close();
    // The prefs table is the one schema object left, so the values were copied into a new file and
    // nothing foreign came with them.
    EXPECT_EQ(Sqlite(File(), "SELECT count(*) FROM sqlite_schema"), "1");
    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_EQ(store.GetInt("Money"), 300);
    EXPECT_EQ(store.GetInt("Meat"), 6);
    EXPECT_EQ(store.GetString("Rifle"), "Optic");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Objects, ForeignSchemaTest, ::testing::ValuesIn(ForeignObjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A row another tool wrote with a value not of its type, or a column it added, costs that row
// only: the file goes aside and a fresh store starts from every row that reads.
struct RowDamageCase {
    const char* name;
    const char* sql;
    const char* reason;
};

void PrintTo(const RowDamageCase& c, std::ostream* out) {
    *out << c.name;
}

// A row reads only if its type number and its stored value agree. Volume set to the integer 1 is
// refused although 1 would convert to a float, and 5000000000 is refused because an int32 ends at
// 2147483647. The blob key adds a bad row and leaves the others whole, while the added column
// breaks no row but makes the table differ.
const RowDamageCase RowDamageCases[] = {
    {"MoneyAsText", "UPDATE prefs SET value = 'lots' WHERE key = 'Money'", "1 rows could not be read"},
    {"FloatAsInteger", "UPDATE prefs SET value = 1 WHERE key = 'Volume'", "1 rows could not be read"},
    {"TypeSeven", "UPDATE prefs SET type = 7 WHERE key = 'Money'", "1 rows could not be read"},
    {"TypeAsText", "UPDATE prefs SET type = 'int' WHERE key = 'Money'", "1 rows could not be read"},
    {"IntegerOutOfRange", "UPDATE prefs SET value = 5000000000 WHERE key = 'Money'",
     "1 rows could not be read"},
    {"KeyAsBlob", "INSERT INTO prefs VALUES (x'00ff', 0, 1)", "1 rows could not be read"},
    {"ColumnAdded", "ALTER TABLE prefs ADD COLUMN note TEXT",
     "its prefs table is not the one this version writes"},
};

class RowDamageTest : public PreferenceStoreTest, public ::testing::WithParamInterface<RowDamageCase> {};

TEST_P(RowDamageTest, EveryRowThatReadsIsKept) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(_folder.Path()));
        store.SetInt("Money", 250);
        store.SetFloat("Volume", 0.5f);
        store.SetString("Rifle", "Optic");
    }
    ASSERT_EQ(Sqlite(File(), GetParam().sql), "");
    const std::string original = ReadFile(File());

    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_EQ(store.GetString("Rifle"), "Optic");
    // Which value should be missing is read from the SQL text. "... WHERE key = 'Money'" contains
    // the quoted key, so Money must be gone; the blob case names neither key, so both must
    // survive. A new case has to quote the key it breaks in the same way.
    const bool moneyBroken = std::string_view(GetParam().sql).find("'Money'") != std::string_view::npos;
    const bool volumeBroken = std::string_view(GetParam().sql).find("'Volume'") != std::string_view::npos;
    // A broken row leaves its key absent, so the game sees its own default instead of a half-read
    // value.
    EXPECT_EQ(store.HasKey("Money"), !moneyBroken);
    if (!moneyBroken) {
        EXPECT_EQ(store.GetInt("Money"), 250);
    }
    EXPECT_EQ(store.HasKey("Volume"), !volumeBroken);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find(GetParam().reason), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("values it held"), std::string::npos) << log.Lines()[0].text;
    int aside = 0;
    for (const auto& item : fs::directory_iterator(_folder.Path())) {
        // The folder also holds the store itself and perhaps its journal, so other names are
        // passed over.
        if (!item.path().filename().string().starts_with("prefs.sqlite3.damaged-")) continue;
        ++aside;
        EXPECT_EQ(ReadFile(item.path()), original);
    }
    EXPECT_EQ(aside, 1);
    store.Close();
    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_EQ(store.GetString("Rifle"), "Optic");
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the fresh store is sound";
}

INSTANTIATE_TEST_SUITE_P(Rows, RowDamageTest, ::testing::ValuesIn(RowDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes a sound store with Money 250 in `folder` and leaves it closed.
void SaveMoney(const fs::path& folder, int money = 250) {
    PreferenceStore store;
    // A failure returns from this helper alone. The calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(store.Open(folder));
    store.SetInt("Money", money);
    store.Close();
}

// The journal of a killed run of another database, put beside the store, is not read into it.
TEST_F(PreferenceStoreTest, AJournalOfAnotherDatabaseIsSetAsideAndTheStoreKept) {
    // Closed before the foreign journal arrives, so Money 250 is already in the database file and
    // does not depend on a journal.
    SaveMoney(_folder.Path());
    const fs::path other = _folder.Path() / "other";
    fs::create_directories(other);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Another program's database in WAL mode, killed with its journal not yet folded in.
        sqlite3* db = nullptr;
        sqlite3_open((other / "scores.db").c_str(), &db);
        // Automatic checkpoints are turned off so that the table and its row stay in the journal
        // instead of moving into scores.db.
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE scores (x);"
                     "INSERT INTO scores VALUES (1)",
                     nullptr, nullptr, nullptr);
        // An orderly close would fold the journal in and delete it; the kill leaves it on disk to
        // be copied.
        raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A WAL file begins with a 32-byte header, so a larger size shows that there is content that
    // could wrongly be replayed.
    ASSERT_GT(fs::file_size(other / "scores.db-wal"), 32u);
    // Under this name SQLite would take the journal for the store's own, which is what puts the
    // store's values at risk.
    fs::copy_file(other / "scores.db-wal", File().string() + "-wal", fs::copy_options::overwrite_existing);
    const std::string bytes = ReadFile(File());

    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(_folder.Path()));
    EXPECT_EQ(store.GetInt("Money"), 250);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find("the journal " + Quoted(File().string() + "-wal") + " does not fit"),
              std::string::npos)
        << log.Lines()[0].text;
    store.Close();
    ASSERT_TRUE(store.Open(_folder.Path()));
    // Checked again after a close and a reopen, to show that the value was kept in the file and
    // not just read once.
    EXPECT_EQ(store.GetInt("Money"), 250);
}

// A kill at any step of a rescue leaves a next start that finishes it with the values.
TEST_F(PreferenceStoreTest, ARescueCutShortIsFinishedAtTheNextStart) {
    for (const bool movedAside : {false, true}) {
        SCOPED_TRACE(movedAside ? "killed after the move aside" : "killed before the move aside");
        // Both rounds use the same folder, so the files left by the first are cleared before the
        // second state is laid out.
        fs::remove_all(_folder.Path());
        // The state a kill leaves: the new store whole under ".rescued", and the damaged file
        // still in place or already moved aside.
        const fs::path built = _folder.Path() / "built";
        SaveMoney(built);
        fs::create_directories(_folder.Path());
        fs::copy_file(built / "prefs.sqlite3", File().string() + ".rescued");
        // Killed before the move, the damaged bytes still sit under the store's own name. Killed
        // after it, they have the moved-aside name and the store's path is empty. In both states
        // the values are in the ".rescued" file.
        WriteFile(movedAside ? File().string() + ".damaged-20270101T000000Z" : File().string(), "damaged");

        LogCapture log;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(_folder.Path()));
        EXPECT_EQ(store.GetInt("Money"), 250);
        // The rescued file has to take the store's place and not be copied, or the next start
        // would find it and finish the same rescue again.
        EXPECT_FALSE(fs::exists(File().string() + ".rescued"));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Lines()[0].text.find("finished a rescue of " + Quoted(File()) + " that was cut short"),
                  std::string::npos)
            << log.Lines()[0].text;
        int damaged = 0;
        for (const auto& item : fs::directory_iterator(_folder.Path()))
            damaged += item.path().filename().string().starts_with("prefs.sqlite3.damaged-");
        // One in both rounds: in the first, Open has to move the damaged file itself; in the
        // second, the file moved earlier is left alone.
        EXPECT_EQ(damaged, 1);
    }
}

// A process killed the moment it reports a rescue (the old order reported it between moving the
// damaged file aside and saving the values in the fresh store) loses no value.
TEST_F(PreferenceStoreTest, AKillAtTheRescueLosesNoValue) {
    SaveMoney(_folder.Path());
    // Type 0 promises an integer but the value is text, so this row can't be read. That forces a
    // rescue, while the Money row beside it still reads.
    ASSERT_EQ(Sqlite(File(), "INSERT INTO prefs VALUES ('Meat', 0, 'not a number')"), "");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The sink kills the process from within the logging of the damage line, so whatever the
        // store does after reporting never happens. It is added in the child alone.
        Log::AddSink([](LogLevel, std::string_view text) {
            if (text.find("is damaged") != std::string_view::npos) raise(SIGKILL);
        });
        PreferenceStore store;
        store.Open(_folder.Path());
        // Reached only if no line spoke of damage. The child then ends normally and the
        // WIFSIGNALED check fails, so a kill that never came is noticed.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    PreferenceStore store;
    store.Open(_folder.Path());
    EXPECT_EQ(store.GetInt("Money"), 250);
}

TEST_F(PreferenceStoreTest, AStoreWithAnotherNameIsReadAndNotWritten) {
    SaveMoney(_folder.Path());
    const fs::path elsewhere = _folder.Path() / "other-save";
    fs::create_directories(elsewhere);
    // Both paths now lead to the same file, whose link count is 2. The two names are in different
    // folders, so a look at the save folder alone would not show it.
    fs::create_hard_link(File(), elsewhere / "prefs.sqlite3");
    LogCapture log;
    PreferenceStore store;
    // Open returns false because the store can't save there, yet the values have been read and are
    // usable.
    EXPECT_FALSE(store.Open(_folder.Path()));
    EXPECT_EQ(store.GetInt("Money"), 250);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find("it has 2 names (hard links)"), std::string::npos)
        << log.Lines()[0].text;
    store.SetInt("Money", 300);
    store.Close();
    EXPECT_NE(store.UnsavedReason().find("hard links"), std::string::npos);
    // With the second name gone the link count is back to 1, and the same store object opens the
    // file normally.
    fs::remove(elsewhere / "prefs.sqlite3");
    ASSERT_TRUE(store.Open(_folder.Path()));
    // 250 shows that the 300 set while the file had two names never reached it.
    EXPECT_EQ(store.GetInt("Money"), 250);
}

// The save deleted, its folder removed, or the file replaced by an old copy while the game runs:
// the next commit (or the close) writes the whole state to a new store at the path, says so once.
TEST_F(PreferenceStoreTest, AStoreDeletedOrReplacedWhileOpenGetsTheWholeStateAgain) {
    const fs::path backup = _folder.Path() / "backup.sqlite3";
    const fs::path save = _folder.Path() / "save";
    struct Case {
        const char* name;
        // The lambdas capture `save` and `backup` by reference, so both paths have to be declared
        // before the table and outlive it.
        std::function<void()> change;
        // False leaves the discovery to Close, with no changes pending at that point.
        bool commitAfter;
    };
    const Case cases[] = {
        {"file deleted", [&] { fs::remove(save / "prefs.sqlite3"); }, true},
        {"folder removed", [&] { fs::remove_all(save); }, true},
        {"replaced by an old copy",
         [&] { fs::copy_file(backup, save / "prefs.sqlite3", fs::copy_options::overwrite_existing); }, true},
        {"deleted after the last commit", [&] { fs::remove_all(save); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(save);
        SaveMoney(save, 10);
        // The backup holds Money 10. Copied back later it is a valid but outdated store, so a
        // check for damage would not notice the swap.
        fs::copy_file(save / "prefs.sqlite3", backup, fs::copy_options::overwrite_existing);
        LogCapture log;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(save));
        store.SetInt("Money", 250);
        store.SetString("Rifle", "Optic");
        store.CommitFrame();
        c.change();
        if (c.commitAfter) {
            // Only Meat changes in this frame. Saving just the pending writes would give a new
            // file without Money and Rifle, so the whole state has to go out.
            store.SetInt("Meat", 6);
            store.CommitFrame();
            // A second change of the path is handled the same way, without another line.
            fs::remove(save / "prefs.sqlite3");
            store.SetInt("Meat", 7);
            store.CommitFrame();
        }
        store.Close();
        EXPECT_EQ(store.UnsavedReason(), "");
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Lines()[0].text.find(Quoted(save / "prefs.sqlite3") +
                                           " was deleted or replaced while the game ran"),
                  std::string::npos)
            << log.Lines()[0].text;
        PreferenceStore reopened;
        ASSERT_TRUE(reopened.Open(save));
        // 250 and not the backup's 10: the state in memory won over the file that was put in its
        // place.
        EXPECT_EQ(reopened.GetInt("Money"), 250);
        EXPECT_EQ(reopened.GetString("Rifle"), "Optic");
        if (c.commitAfter) {
            EXPECT_EQ(reopened.GetInt("Meat"), 7);
        }
    }
}

// When the path cannot take a new store, the run says so once and its writes count as lost; the
// close tries once more, and a path free again by then gets every value.
TEST_F(PreferenceStoreTest, AStoreThatCannotBeWrittenAgainAtItsPathIsReportedUnlessTheCloseCan) {
    for (const bool freedBeforeClose : {false, true}) {
        SCOPED_TRACE(freedBeforeClose ? "the path free again at the close" : "the path still blocked");
        const fs::path save = _folder.Path() / "save";
        fs::remove_all(save);
        LogCapture log;
        PreferenceStore store;
        ASSERT_TRUE(store.Open(save));
        store.SetInt("Money", 250);
        store.CommitFrame();
        fs::remove_all(save);
        // A file now has the folder's name, so the folder can't be created again and the commit
        // has nowhere to write.
        WriteFile(save, "a file where the folder was");
        store.SetInt("Money", 300);
        store.CommitFrame();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // Removes the blocking file but does not recreate the folder; Close has to do that itself.
        if (freedBeforeClose) fs::remove(save);
        store.Close();
        if (freedBeforeClose) {
            EXPECT_EQ(store.UnsavedReason(), "");
            PreferenceStore reopened;
            ASSERT_TRUE(reopened.Open(save));
            // 300 was set while the path was blocked, so it must have been kept in memory from the
            // failed commit until the close.
            EXPECT_EQ(reopened.GetInt("Money"), 300);
        } else {
            EXPECT_NE(store.UnsavedReason().find("could not be written there again"), std::string::npos)
                << store.UnsavedReason();
        }
        // The one line from the commit is all in both rounds: a close that fails again adds none,
        // and neither does one that succeeds.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        fs::remove_all(save);
    }
}

// An intact store that cannot be written still holds the progress: it is read, reported, and left
// where it is, even with a journal that a killed run left behind.
TEST_F(PreferenceStoreTest, AnIntactReadOnlyStoreIsReadAndNeverMovedAside) {
    for (const bool killedBefore : {false, true}) {
        SCOPED_TRACE(killedBefore ? "with a journal left by a kill" : "closed cleanly");
        fs::remove_all(_folder.Path());
        fs::create_directories(_folder.Path());
        // The store is written in a child so that one round can kill the writer and leave its
        // journal behind.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PreferenceStore store;
            store.Open(_folder.Path());
            store.SetInt("Money", 250);
            store.SetString("Rifle", "Optic");
            store.CommitFrame();
            if (killedBefore) raise(SIGKILL);
            store.Close();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(chmod(File().c_str(), 0444), 0);
        // Taken after the chmod and before Open, to compare with the file once the store has been
        // closed again.
        const std::string bytes = ReadFile(File());

        LogCapture log;
        PreferenceStore store;
        EXPECT_FALSE(store.Open(_folder.Path()));
        // After a kill the committed values may still be in the journal alone, so reading the main
        // file by itself would not be enough.
        EXPECT_EQ(store.GetInt("Money"), 250);
        EXPECT_EQ(store.GetString("Rifle"), "Optic");
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Lines()[0].text.find(Quoted(File()) + " cannot be written (the file is read-only)"),
                  std::string::npos)
            << log.Lines()[0].text;
        store.SetInt("Money", 300);
        store.Close();
        EXPECT_NE(store.UnsavedReason().find("read-only"), std::string::npos);
        // Unchanged to the byte: the 300 was not written, and a journal left by the kill was not
        // folded into the file either.
        EXPECT_EQ(ReadFile(File()), bytes);
        for (const auto& item : fs::directory_iterator(_folder.Path()))
            EXPECT_FALSE(item.path().filename().string().starts_with("prefs.sqlite3.damaged-"))
                << item.path();
    }
}

// A umask that takes away the owner's write bit must not make the store's own files read-only.
TEST_F(PreferenceStoreTest, FilesAndFoldersAreMadeWritableWhateverTheUmask) {
    const fs::path folder = _folder.Path() / "new" / "save";
    // A umask removes bits from the mode asked for: 0666 with 0222 taken away gives 0444, which
    // even the owner can't write to. The previous mask is kept because the setting covers the
    // whole process.
    const mode_t previous = umask(0222);
    {
        PreferenceStore store;
        EXPECT_TRUE(store.Open(folder));
        store.SetInt("Money", 42);
        store.CommitFrame();
        // Checked while the store is open, as closing it may remove the journal.
        EXPECT_TRUE((fs::status(folder / "prefs.sqlite3-wal").permissions() & fs::perms::owner_write) !=
                    fs::perms::none);
    }
    // Put back before the reopening below, so that the second store meets the files under the
    // usual mask.
    umask(previous);
    // The parent folder is in the list because Open creates it as well, and a folder without the
    // write bit could not take the next level.
    for (const fs::path& made : {folder.parent_path(), folder, folder / "prefs.sqlite3"})
        EXPECT_TRUE((fs::status(made).permissions() & fs::perms::owner_write) != fs::perms::none) << made;
    LogCapture log;
    PreferenceStore store;
    EXPECT_TRUE(store.Open(folder));
    EXPECT_EQ(store.GetInt("Money"), 42);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
