#pragma once
// The engine's key-value preference store: per key one 32-bit int, 32-bit float or string. Reads
// come from memory; writes are collected during a frame and committed to `prefs.sqlite3` in the
// save folder in one transaction by CommitFrame, so a killed process loses at most the writes of
// its last frame and never keeps part of one.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/BlockPool.h"

namespace engine {

enum class PreferenceType { Int, Float, String };

/// A stored value; the alternative held is the slot it was written to.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

struct PreferenceEntry {
    std::string key;
    PreferenceValue value;

    PreferenceType Type() const { return static_cast<PreferenceType>(value.index()); }
};

struct PreferenceDatabase;

/// "int", "float" or "string".
std::string_view PreferenceTypeName(PreferenceType type);

/// Main thread only. Until Open succeeds (or when the save folder cannot be written) the store
/// works in memory and persists nothing.
///
/// A key holds one value of one type: a Set of another type replaces it, and a Get of another
/// type than the stored one returns the caller's default, exactly as for an absent key (HasKey
/// still reports the key).
class PreferenceStore {
public:
    static constexpr std::string_view FileName = "prefs.sqlite3";
    static constexpr std::chrono::milliseconds DefaultLockWait{2000};
    /// The longest absolute save folder path whose store SQLite can open (its limit is 512 bytes for
    /// the journal's whole path).
    static constexpr size_t MaxFolderPathBytes = 480;

    PreferenceStore();
    ~PreferenceStore();  // NOLINT(bugprone-exception-escape): see the definition
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// $XDG_DATA_HOME/huntfield when that variable holds an absolute path, else
    /// ~/.local/share/huntfield.
    static std::filesystem::path DefaultSaveFolder();

    /// Closes any open file, creates the folder if needed and loads `prefs.sqlite3` from it
    /// (creating it on first use, writable by its owner whatever the umask). A damaged or
    /// foreign file is moved aside to `prefs.sqlite3.damaged-<UTC timestamp>` with one error
    /// line and a fresh store starts from every row of it that reads, built whole beside it
    /// before it takes the file's place; a journal that is not a regular file, or that does not
    /// fit a sound file, is moved aside the same way. A store with several names (hard links) is
    /// read like one that cannot be written. An intact
    /// file that cannot be written is read, left in place and reported, and the store stays in
    /// memory. An unwritable folder without a store gives an error line and an empty in-memory
    /// store. A file another process has open is waited for up to `lockWait`; then it is left
    /// alone, IsInUse reports it and the store is empty and in memory. The file stays locked
    /// until Close. Returns whether the store is now backed by a file. Never throws for file
    /// problems.
    bool Open(const std::filesystem::path& saveFolder, std::chrono::milliseconds lockWait = DefaultLockWait);
    /// Whether the last Open found the file locked by another process until it gave up.
    bool IsInUse() const { return _inUse; }
    /// Commits pending writes, checkpoints the journal into the database file and closes it.
    /// The values stay readable; later writes are kept in memory only. Writes that the last
    /// commit still could not store are dropped and reported by UnsavedReason.
    void Close();
    /// Whether writes currently reach a file.
    bool IsPersistent() const { return _db != nullptr; }
    /// The database file while persistent, else empty.
    const std::filesystem::path& FilePath() const { return _filePath; }

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes every change since the last commit in one transaction; does nothing when nothing
    /// changed. A failed commit is logged and its changes are retried at the next commit; when
    /// the disk is full the journal is first folded into the file and cut to nothing.
    void CommitFrame();
    /// Whether there are writes that CommitFrame has not stored yet.
    bool HasPendingWrites() const { return _deleteAllPending || !_pending.empty(); }

    /// Why writes of this run did not all reach the file (the store could not be opened for
    /// writing, or its last commit failed); empty when every write was saved or the store was
    /// never opened.
    std::string UnsavedReason() const;

    /// Every key with its value, sorted by key.
    std::vector<PreferenceEntry> Entries() const;

private:
    void Set(std::string_view key, PreferenceValue value);
    void StartInMemory();
    /// Gives up on the file for this run: keeps `problem` as the save problem and logs it once
    /// with what that means. Always false, Open's result.
    bool KeepInMemory(std::string problem,
                      std::string_view consequence = "preferences are kept in memory for this run");
    /// Whether the file open is still the one at its path (same device and inode).
    bool FileIsAtItsPath() const;
    /// Writes every value to a new store at the path, after the file there was deleted or
    /// replaced; says so once. False (and the run's writes count as lost) when it cannot.
    bool WriteWholeStateAtPath();
    // Writes the pending changes in one transaction; returns SQLITE_OK or the failure's code.
    int WritePending();

    // std::less<> lets lookups take a string_view without building a string.
    std::map<std::string, PreferenceValue, std::less<>> _values;
    // Per changed key its new value, or nullopt when it was deleted. Emptied by every commit, so
    // its nodes come from the block pool: a frame that saves a change allocates nothing.
    using PendingChange = std::pair<const std::string, std::optional<PreferenceValue>>;
    std::map<std::string, std::optional<PreferenceValue>, std::less<>, BlockPool::Allocator<PendingChange>>
        _pending;
    bool _deleteAllPending = false;
    std::unique_ptr<PreferenceDatabase> _db;
    std::filesystem::path _filePath;
    bool _commitFailing = false;
    // Why this run's writes cannot be (or were not) saved, and whether any were lost to it.
    std::string _saveProblem;
    bool _lostWrites = false;
    bool _inUse = false;
    // The open file's device and inode, compared with the path's at every commit.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> _fileIdentity;
    // The file was found deleted or replaced during this run (said once).
    bool _fileReplaced = false;
};

}  // namespace engine
