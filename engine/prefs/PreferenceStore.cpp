#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <random>
#include <system_error>
#include <thread>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/prefs/SqliteMemory.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Marks the file as ours in the SQLite header ("HFPS"), so that another program's database in
// our place is recognised as foreign.
constexpr int ApplicationId = 0x48465053;
constexpr int SchemaVersion = 1;
// Compared verbatim with the stored schema: SQLite keeps the text of CREATE statements as given.
// With 4 KiB pages: a checkpoint at 256 KiB of journal, and the journal cut back to that size.
constexpr int JournalCheckpointPages = 64;
constexpr int JournalSizeLimit = 256 * 1024;
constexpr std::string_view CreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// A path for a message, in double quotes, with control bytes (a newline among them) escaped so
// that it cannot forge another line.
std::string Quoted(const fs::path& path) {
    return QuoteToken(path.string(), 4096);
}

// Why a file could not be used, and whether that makes it damaged (moved aside) or merely
// unusable for this run (left as it is).
struct LoadProblem {
    bool damaged;
    std::string reason;
    // Another process holds the file's lock: worth another try after a short wait.
    bool busy = false;
    // The file cannot be written (a read-only file system): worth reading without writing.
    bool readOnly = false;
    // The damage spares the values: the ones read may start the fresh store.
    bool salvaged = false;
    // The damage is in rows of the table only (values that are not of their type).
    bool unreadableRows = false;
};

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool IsReadOnlyFile(const fs::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return false;
    // The mode bits count even for a user (root) whom the system would let write: whoever marked
    // the file read-only did not want it changed.
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(file.c_str(), W_OK) != 0;
}

}  // namespace

struct PreferenceDatabase {
    sqlite3* handle = nullptr;
    // The error of the last failed write, kept across its rollback.
    std::string lastError;
    Statement begin, commit, rollback, upsert, remove, clear;

    ~PreferenceDatabase() {
        // Statements go before the connection that owns them.
        begin.reset();
        commit.reset();
        rollback.reset();
        upsert.reset();
        remove.reset();
        clear.reset();
        sqlite3_close_v2(handle);
    }

    std::string Error() const { return sqlite3_errmsg(handle); }

    std::optional<LoadProblem> Problem(int code) const {
        const int primary = code & 0xff;
        return LoadProblem{IsDamageCode(code), Error(), primary == SQLITE_BUSY || primary == SQLITE_LOCKED,
                           primary == SQLITE_READONLY};
    }

    // Runs SQL without parameters; on failure returns the problem.
    std::optional<LoadProblem> Exec(std::string_view sql) const {
        const int code = sqlite3_exec(handle, std::string(sql).c_str(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return Problem(code);
        return std::nullopt;
    }

    std::optional<LoadProblem> Prepare(std::string_view sql, Statement& out) const {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v3(handle, sql.data(), static_cast<int>(sql.size()),
                                            SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out.reset(statement);
        if (code != SQLITE_OK) return Problem(code);
        return std::nullopt;
    }

    // Steps a statement to completion and resets it for reuse; returns SQLite's result code.
    int Run(const Statement& statement) const {
        const int code = sqlite3_step(statement.get());
        sqlite3_reset(statement.get());
        sqlite3_clear_bindings(statement.get());
        return code;
    }

    // Folds the journal into the database file and truncates it to nothing.
    bool CheckpointAndTruncate() const {
        return sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
               SQLITE_OK;
    }
};

namespace {

using Values = std::map<std::string, PreferenceValue, std::less<>>;

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// The value of a row (key, type, value) when it is one of its type: an int in range, a float
// (NULL for NaN, which SQLite cannot hold) or text; nullopt for anything else.
std::optional<PreferenceValue> ValueOfRow(sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 type = sqlite3_column_int64(row, 1);
    const int valueType = sqlite3_column_type(row, 2);
    if (type == static_cast<int>(PreferenceType::Int) && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    if (type == static_cast<int>(PreferenceType::Float) && valueType == SQLITE_NULL)
        return std::numeric_limits<float>::quiet_NaN();
    if (type == static_cast<int>(PreferenceType::Float) && valueType == SQLITE_FLOAT)
        return static_cast<float>(sqlite3_column_double(row, 2));
    if (type == static_cast<int>(PreferenceType::String) && valueType == SQLITE_TEXT)
        return ColumnText(row, 2);
    return std::nullopt;
}

// The rows of the prefs table that could not be read as a value of their type.
struct UnreadableRows {
    int count = 0;
    std::string first;  // why the first one could not be read
};

// Reads every row of the prefs table that holds a value of its type into `values`; a row that
// does not (a mistyped value, an unknown type, a key that is not text) is counted and passed over,
// so that one bad row costs that row only. Returns the problem when SQLite cannot go on reading;
// the rows read until then stay in `values`.
std::optional<LoadProblem> ReadRows(PreferenceDatabase& db, Values& values, UnreadableRows& unreadable) {
    Statement query;
    if (auto problem = db.Prepare("SELECT key, type, value FROM prefs", query)) return problem;
    int code;
    while ((code = sqlite3_step(query.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = query.get();
        const auto skip = [&unreadable](std::string why) {
            if (unreadable.count++ == 0) unreadable.first = std::move(why);
        };
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            skip("a key is not text");
            continue;
        }
        std::string key = ColumnText(row, 0);
        if (std::optional<PreferenceValue> value = ValueOfRow(row))
            values.emplace(std::move(key), std::move(*value));
        else
            skip("invalid value under key " + QuoteToken(key));
    }
    if (code != SQLITE_DONE) return db.Problem(code);
    return std::nullopt;
}

// Reads what rows it can of a file already found damaged: the problem, marked as sparing the
// values when any were read.
LoadProblem Salvage(PreferenceDatabase& db, Values& values, LoadProblem problem) {
    UnreadableRows unreadable;
    ReadRows(db, values, unreadable);
    problem.salvaged = !values.empty();
    return problem;
}

// Binds a key and its value to the upsert statement.
void BindEntry(sqlite3_stmt* upsert, const std::string& key, const PreferenceValue& value) {
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, static_cast<int>(value.index()));
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert, 3, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        if (!std::isnan(*real)) sqlite3_bind_double(upsert, 3, *real);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

// Checks the file and reads every row into `values`; leaves `db` open and ready on success.
std::optional<LoadProblem> Load(PreferenceDatabase& db, const fs::path& file, Values& values) {
    std::error_code statusError;
    const fs::file_status status = fs::status(file, statusError);
    if (fs::exists(status) && !fs::is_regular_file(status)) return LoadProblem{true, "not a regular file"};

    const int openCode = sqlite3_open_v2(
        file.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (openCode != SQLITE_OK) return db.Problem(openCode);
    sqlite3_extended_result_codes(db.handle, 1);
    // Until the file and its journal are found sound, closing must not fold the journal into the
    // file: a journal of another database would overwrite the store it was put beside.
    sqlite3_db_config(db.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Held for as long as the store is open: commits take no file locks and keep the journal
    // index in memory (a third faster), and a second process on the same save is refused
    // instead of mixing its writes in.
    if (auto problem = db.Exec("PRAGMA locking_mode = EXCLUSIVE")) return problem;
    // The exclusive lock is taken now, before anything is read, so that of two processes
    // starting together exactly one reads the save and the other finds it busy; a short busy
    // wait covers a lock that is about to be released.
    sqlite3_busy_timeout(db.handle, 100);
    if (sqlite3_db_readonly(db.handle, "main") == 1)
        return LoadProblem{.damaged = false, .reason = "the file is read-only", .readOnly = true};
    if (auto problem = db.Exec("BEGIN EXCLUSIVE; COMMIT")) return problem;

    Statement query;
    if (auto problem = db.Prepare("PRAGMA integrity_check", query)) return problem;
    const int checkCode = sqlite3_step(query.get());
    if (checkCode != SQLITE_ROW) return db.Problem(checkCode);
    if (const std::string verdict = ColumnText(query.get(), 0); verdict != "ok") {
        query.reset();
        return Salvage(db, values, {true, "integrity check failed: " + verdict});
    }

    if (auto problem = db.Prepare("SELECT (SELECT application_id FROM pragma_application_id),"
                                  " (SELECT user_version FROM pragma_user_version),"
                                  " (SELECT count(*) FROM sqlite_schema),"
                                  " (SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'),"
                                  " (SELECT group_concat(type || ' ' || name, ', ') FROM sqlite_schema"
                                  "  WHERE NOT (type = 'table' AND name = 'prefs'))",
                                  query))
        return problem;
    if (const int code = sqlite3_step(query.get()); code != SQLITE_ROW) return db.Problem(code);
    const int applicationId = sqlite3_column_int(query.get(), 0);
    const int version = sqlite3_column_int(query.get(), 1);
    const int objects = sqlite3_column_int(query.get(), 2);
    const std::string schema = ColumnText(query.get(), 3);
    const std::string foreign = ColumnText(query.get(), 4);
    query.reset();

    const bool fresh = objects == 0 && (applicationId == 0 || applicationId == ApplicationId);
    if (!fresh) {
        if (applicationId != ApplicationId) return LoadProblem{true, "not a preference database"};
        if (version != SchemaVersion)
            return LoadProblem{true, "unknown schema version " + std::to_string(version)};
        // Another tool's change to the table (a column added) leaves the rows readable.
        if (schema != CreateTable)
            return Salvage(
                db, values,
                {true, "its prefs table is not the one this version writes: " + QuoteToken(schema, 120)});
        // Anything added beside the table (a trigger, index, view or table) would run or weigh on
        // every commit. The rows are still ours: they are read, so that the fresh store that
        // replaces this file starts from them (reading runs no trigger).
        if (!foreign.empty()) return Salvage(db, values, {true, "foreign schema objects: " + foreign});
    }

    // The journal is checkpointed into the file once it holds JournalCheckpointPages pages and is
    // cut back to JournalSizeLimit afterwards, so that it never fills a small disk.
    if (auto problem = db.Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                               "PRAGMA wal_autocheckpoint = " +
                               std::to_string(JournalCheckpointPages) +
                               "; PRAGMA journal_size_limit = " + std::to_string(JournalSizeLimit)))
        return problem;
    if (fresh) {
        const std::string setup = "BEGIN; " + std::string(CreateTable) +
                                  "; PRAGMA application_id = " + std::to_string(ApplicationId) +
                                  "; PRAGMA user_version = " + std::to_string(SchemaVersion) + "; COMMIT";
        if (auto problem = db.Exec(setup)) return problem;
    }

    UnreadableRows unreadable;
    if (auto problem = ReadRows(db, values, unreadable)) {
        problem->salvaged = !values.empty();
        return problem;
    }
    if (unreadable.count > 0)
        return LoadProblem{.damaged = true,
                           .reason = std::to_string(unreadable.count) +
                                     " rows could not be read (the first: " + unreadable.first + ")",
                           .salvaged = !values.empty(),
                           .unreadableRows = true};

    const std::pair<std::string_view, Statement*> statements[] = {
        {"BEGIN", &db.begin},
        {"COMMIT", &db.commit},
        {"ROLLBACK", &db.rollback},
        {"INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
         &db.upsert},
        {"DELETE FROM prefs WHERE key = ?1", &db.remove},
        {"DELETE FROM prefs", &db.clear}};
    for (const auto& [sql, statement] : statements) {
        if (auto problem = db.Prepare(sql, *statement)) return problem;
    }
    sqlite3_db_config(db.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
}

// A new private folder (mode 0700) in the temporary folder, else in the save folder, else in /tmp;
// says why when the one asked for ($TMPDIR) cannot be used.
std::optional<fs::path> MakePrivateFolder(const fs::path& saveFolder) {
    std::error_code tempError;
    const fs::path temporary = fs::temp_directory_path(tempError);
    std::vector<fs::path> candidates;
    if (!tempError) candidates.push_back(temporary);
    candidates.push_back(saveFolder);
    candidates.push_back("/tmp");
    std::string refused;
    if (tempError) {
        const char* variable = std::getenv("TMPDIR");
        refused = QuoteToken(variable ? variable : "", 256) + " (" + tempError.message() + ")";
    }
    for (const fs::path& candidate : candidates) {
        std::string pattern = (candidate / "huntfield-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            if (!refused.empty())
                Log::Warning("Preference store: the temporary folder " + refused +
                             " cannot be used; reading the store in " + Quoted(candidate) + " instead");
            return fs::path(pattern);
        }
        if (refused.empty()) refused = Quoted(candidate) + " (" + std::system_category().message(errno) + ")";
    }
    return std::nullopt;
}

// Reads a store that cannot be written from a private copy of it and its journal (SQLite cannot
// read a journalled file without writing beside it), so that the file itself is not touched.
std::optional<LoadProblem> LoadCopy(const fs::path& file, Values& values, bool withJournal = true) {
    const std::optional<fs::path> made = MakePrivateFolder(file.parent_path());
    if (!made) return LoadProblem{false, "no temporary folder to read it in"};
    const fs::path& folder = *made;
    const fs::path copy = folder / file.filename();
    std::error_code error;
    for (const std::string suffix : {"", "-wal"}) {
        const fs::path from = file.string() + suffix;
        std::error_code absent;
        if (suffix.empty() || (withJournal && fs::is_regular_file(from, absent))) {
            fs::copy_file(from, copy.string() + suffix, error);
            if (error) break;
            fs::permissions(copy.string() + suffix, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, error);
        }
    }
    std::optional<LoadProblem> problem;
    if (error) {
        problem = LoadProblem{false, "cannot read it: " + error.message()};
    } else {
        PreferenceDatabase db;
        problem = Load(db, copy, values);
    }
    fs::remove_all(folder, error);
    return problem;
}

// Moves a damaged database (and its journal, which belongs to it) out of the way, to
// `<file>.<why>-<UTC stamp>`; returns the new name, or the error.
std::pair<fs::path, std::error_code> MoveAside(const fs::path& file, std::string_view why = "damaged") {
    const std::string base = file.string() + "." + std::string(why) + "-" + UtcStamp();
    std::error_code error;
    fs::path target = base;
    for (int n = 2; fs::exists(target, error); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(file, target, error);
    if (error) return {target, error};
    std::error_code ignored;
    const fs::path wal = file.string() + "-wal";
    // An empty journal holds nothing of the file's: it is removed rather than kept beside it.
    struct stat journal {};
    if (lstat(wal.c_str(), &journal) == 0 && journal.st_size > 0)
        fs::rename(wal, target.string() + "-wal", ignored);
    else
        fs::remove(wal, ignored);
    fs::remove(file.string() + "-shm", ignored);
    return {target, error};
}

// Creates the store's file with read and write access for its owner whatever the umask (0222
// would make it read-only, and SQLite gives the journal the file's mode). An existing file is
// left as it is.
void CreateWithOwnerAccess(const fs::path& file) {
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;  // there already, or SQLite will say why it cannot be made
    struct stat info {};
    if (fstat(fd, &info) == 0) fchmod(fd, (info.st_mode & 0777) | S_IRUSR | S_IWUSR);
    close(fd);
}

// SQLite would open a FIFO, socket or device in place of a journal and block on it or fail: such
// a thing holds no saved data and is moved out of the way (or, failing that, left for the open
// to report).
void MoveAsideJournalsThatAreNotFiles(const fs::path& file) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path journal = file.string() + suffix;
        std::error_code error;
        const fs::file_status status = fs::status(journal, error);
        if (!fs::exists(status) || fs::is_regular_file(status)) continue;
        const auto [aside, moveError] = MoveAside(journal);
        if (moveError)
            Log::Error("Preference store: " + Quoted(journal) +
                       " is not a regular file and could not be moved to " + Quoted(aside) + " (" +
                       moveError.message() + ")");
        else
            Log::Error("Preference store: " + Quoted(journal) + " is not a regular file; moved it to " +
                       Quoted(aside));
    }
}

std::string SaveFolderProblem(const fs::path& folder) {
    std::error_code error;
    // The folders made here get full access for their owner whatever the umask.
    std::vector<fs::path> made;
    for (fs::path missing = folder; !missing.empty() && !fs::exists(missing, error);
         missing = missing.parent_path()) {
        made.push_back(missing);
        if (missing == missing.parent_path()) break;
    }
    fs::create_directories(folder, error);
    if (error) return error.message();
    for (const fs::path& created : made)
        fs::permissions(created, fs::perms::owner_all, fs::perm_options::add, error);
    if (!fs::is_directory(folder, error)) return "not a folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return std::error_code(errno, std::generic_category()).message();
    return {};
}

// The device and inode of the file at the path, or nullopt when there is none.
std::optional<std::pair<std::uint64_t, std::uint64_t>> FileIdentity(const fs::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return std::nullopt;
    return std::pair<std::uint64_t, std::uint64_t>(info.st_dev, info.st_ino);
}

// Why a store with more than one name (hard links from another save folder) is not written: a
// stale journal beside another of its names would roll it back. Empty when it has one.
std::string MoreThanOneName(const fs::path& file) {
    struct stat info {};
    if (lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink < 2) return {};
    return "it has " + std::to_string(info.st_nlink) +
           " names (hard links), and a journal beside another of them could roll it back";
}

// Whether the journal holds frames (more than its 32-byte header) that would be read with the file.
bool JournalHasFrames(const fs::path& file) {
    struct stat info {};
    const fs::path journal = file.string() + "-wal";
    return lstat(journal.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 32;
}

// Whether the file without its journal is a sound store (checked on a private copy).
bool FileAloneIsSound(const fs::path& file) {
    Values values;
    return !LoadCopy(file, values, /*withJournal=*/false);
}

// Writes a new store holding `values` beside `file`, complete and closed, and renames it to
// `<file>.rescued` (which says it is whole); returns why it could not, or an empty string.
std::string BuildRescuedStore(const fs::path& file, const Values& values) {
    std::random_device entropy;
    const fs::path building =
        file.string() + ".rescue-" + std::to_string(getpid()) + "-" + std::to_string(entropy() % 1000000);
    const int fd = open(building.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return std::system_category().message(errno);
    struct stat info {};
    if (fstat(fd, &info) == 0) fchmod(fd, (info.st_mode & 0777) | S_IRUSR | S_IWUSR);
    close(fd);
    std::string error;
    {
        PreferenceDatabase db;
        Values none;
        if (auto problem = Load(db, building, none)) {
            error = problem->reason;
        } else {
            int code = db.Run(db.begin);
            for (auto value = values.begin(); code == SQLITE_DONE && value != values.end(); ++value) {
                BindEntry(db.upsert.get(), value->first, value->second);
                code = db.Run(db.upsert);
            }
            if (code == SQLITE_DONE) code = db.Run(db.commit);
            if (code != SQLITE_DONE || !db.CheckpointAndTruncate()) error = db.Error();
        }
    }
    std::error_code ignored;
    fs::remove(building.string() + "-wal", ignored);
    fs::remove(building.string() + "-shm", ignored);
    if (error.empty()) {
        fs::rename(building, file.string() + ".rescued", ignored);
        if (ignored) error = ignored.message();
    }
    if (!error.empty()) fs::remove(building, ignored);
    return error;
}

// The rescue of a damaged store: the new store is built whole under another name first, then
// the damaged file is moved aside and the new one renamed into its place, so that a kill at any
// moment leaves either the damaged file (rescued again at the next start) or the new store, and
// FinishCutRescue completes the one step in between.
bool Rescue(const fs::path& file, const Values& salvaged, const LoadProblem& problem) {
    const std::string damaged = "Preference store: " + Quoted(file) + " is damaged (" + problem.reason + ")";
    if (const std::string error = BuildRescuedStore(file, salvaged); !error.empty()) {
        Log::Error(damaged + " and no fresh store could be made beside it (" + error + "); " +
                   (salvaged.empty() ? "preferences are kept in memory for this run"
                                     : "its " + std::to_string(salvaged.size()) +
                                           " readable values are kept in memory for this run"));
        return false;
    }
    const fs::path rescued = file.string() + ".rescued";
    const auto [aside, error] = MoveAside(file);
    std::error_code renamed;
    if (!error) fs::rename(rescued, file, renamed);
    if (error || renamed) {
        std::error_code ignored;
        fs::remove(rescued, ignored);
        Log::Error(damaged + " and could not be moved to " + Quoted(aside) + " (" +
                   (error ? error : renamed).message() + "); preferences are kept in memory for this run");
        return false;
    }
    Log::Error(damaged + "; moved it to " + Quoted(aside) + " and started a fresh store" +
               (salvaged.empty() ? "" : " with the " + std::to_string(salvaged.size()) + " values it held"));
    return true;
}

// A rescue killed after its new store was whole and before it took the damaged file's place:
// the damaged file (and its journal) go aside now and the new store takes its place.
void FinishCutRescue(const fs::path& file) {
    const fs::path rescued = file.string() + ".rescued";
    struct stat info {};
    if (lstat(rescued.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    std::error_code error;
    fs::path aside;
    if (lstat(file.c_str(), &info) == 0) {
        std::tie(aside, error) = MoveAside(file);
    } else if (const fs::path journal = file.string() + "-wal"; lstat(journal.c_str(), &info) == 0) {
        std::tie(aside, error) = MoveAside(journal);
    }
    if (!error) fs::rename(rescued, file, error);
    if (error)
        Log::Error("Preference store: a rescue of " + Quoted(file) +
                   " that was cut short could not be finished (" + error.message() + ")");
    else
        Log::Error("Preference store: finished a rescue of " + Quoted(file) + " that was cut short" +
                   (aside.empty() ? "" : "; the damaged file is kept as " + Quoted(aside)));
}

// Why an intact store must be read without being written, or "" when it can be written. Such a
// store is read, never moved aside: it holds the progress.
std::string ReadOnlyReason(const fs::path& file, const std::string& folderProblem) {
    if (!folderProblem.empty()) return "the save folder cannot be written: " + folderProblem;
    if (IsReadOnlyFile(file)) return "the file is read-only";
    return MoreThanOneName(file);
}

// One read of the store: the connection (none when it was read from a copy) and what went wrong.
struct LoadAttempt {
    std::unique_ptr<PreferenceDatabase> db;
    std::optional<LoadProblem> problem;
};

// Reads the store into `values`, again while another process holds its lock, until `lockWait`
// has passed. A file that turns out not to be writable sets `readOnlyReason` and is read from a
// copy.
LoadAttempt LoadWaitingForLock(const fs::path& file, std::string& readOnlyReason,
                               std::chrono::milliseconds lockWait, Values& values) {
    LoadAttempt attempt;
    // Closing between tries releases whatever lock this side got, so that two processes
    // waiting for each other cannot both give up.
    const auto giveUp = std::chrono::steady_clock::now() + lockWait;
    std::minstd_rand jitter(static_cast<unsigned>(getpid()));
    for (bool first = true;; first = false) {
        if (!first) std::this_thread::sleep_for(std::chrono::milliseconds(20 + jitter() % 40));
        attempt.db = std::make_unique<PreferenceDatabase>();
        values.clear();
        attempt.problem = readOnlyReason.empty() ? Load(*attempt.db, file, values) : LoadCopy(file, values);
        // A file that cannot be written to (or beside: no free inode for the journal) is
        // read as a read-only one is, rather than played from nothing.
        if (attempt.problem && !attempt.problem->damaged && !attempt.problem->busy &&
            readOnlyReason.empty()) {
            readOnlyReason = attempt.problem->reason;
            attempt.db = std::make_unique<PreferenceDatabase>();
            values.clear();
            attempt.problem = LoadCopy(file, values);
        }
        if (!attempt.problem || !attempt.problem->busy || std::chrono::steady_clock::now() >= giveUp) break;
    }
    return attempt;
}

// A journal that does not fit the file (another database's, or damaged) is set aside when the
// file alone is sound: the file holds the progress, and nothing was folded into it. True when it
// was moved, so that the store is read again.
bool SetAsideJournalThatDoesNotFit(const fs::path& file, LoadAttempt& attempt) {
    const std::optional<LoadProblem>& problem = attempt.problem;
    if (!problem || !problem->damaged || problem->unreadableRows || !JournalHasFrames(file) ||
        !FileAloneIsSound(file))
        return false;
    attempt.db.reset();
    const fs::path journal = file.string() + "-wal";
    const auto [aside, error] = MoveAside(journal);
    Log::Error("Preference store: the journal " + Quoted(journal) + " does not fit " + Quoted(file) + " (" +
               problem->reason + "); " +
               (error ? "it could not be moved to " + Quoted(aside) + " (" + error.message() + ")"
                      : "moved it to " + Quoted(aside) + " and kept the store"));
    return !error;
}

// A damaged store replaced by a fresh one (Rescue), which is then read. False when the damaged
// file stays where it is: `values` then holds what could be read from it.
bool ReplaceDamagedStore(const fs::path& file, LoadAttempt& attempt, Values& values) {
    attempt.db.reset();
    Values salvaged;
    if (attempt.problem->salvaged) salvaged = std::move(values);
    values.clear();
    if (!Rescue(file, salvaged, *attempt.problem)) {
        values = std::move(salvaged);
        return false;
    }
    attempt.db = std::make_unique<PreferenceDatabase>();
    attempt.problem = Load(*attempt.db, file, values);
    return true;
}

}  // namespace

std::string_view PreferenceTypeName(PreferenceType type) {
    switch (type) {
        case PreferenceType::Int:
            return "int";
        case PreferenceType::Float:
            return "float";
        case PreferenceType::String:
            return "string";
    }
    return "unknown";
}

PreferenceStore::PreferenceStore() {
    // Before the first connection: SQLite's allocator is chosen once, when it starts.
    PoolSqliteMemory();
}

// Close throws only when memory runs out (or a log sink throws), where ending the program is the
// right end.
PreferenceStore::~PreferenceStore() {  // NOLINT(bugprone-exception-escape)
    Close();
}

fs::path PreferenceStore::DefaultSaveFolder() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && fs::path(dataHome).is_absolute())
        return fs::path(dataHome) / "huntfield";
    fs::path home;
    if (const char* variable = std::getenv("HOME"); variable && *variable) {
        home = variable;
    } else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) {
        home = user->pw_dir;
    }
    return home / ".local" / "share" / "huntfield";
}

bool PreferenceStore::Open(const fs::path& saveFolder, std::chrono::milliseconds lockWait) {
    Close();
    StartInMemory();

    const fs::path file = saveFolder / FileName;
    const std::string folderProblem = SaveFolderProblem(saveFolder);
    if (folderProblem.empty()) FinishCutRescue(file);
    std::error_code ignored;
    if (!folderProblem.empty() && !fs::is_regular_file(file, ignored))
        return KeepInMemory("the save folder " + Quoted(saveFolder) + " cannot be written (" + folderProblem +
                            ")");
    std::string readOnlyReason = ReadOnlyReason(file, folderProblem);
    if (readOnlyReason.empty()) CreateWithOwnerAccess(file);
    MoveAsideJournalsThatAreNotFiles(file);

    LoadAttempt attempt = LoadWaitingForLock(file, readOnlyReason, lockWait, _values);
    if (SetAsideJournalThatDoesNotFit(file, attempt))
        attempt = LoadWaitingForLock(file, readOnlyReason, lockWait, _values);
    if (attempt.problem && attempt.problem->busy) {
        _values.clear();
        _inUse = true;
        return KeepInMemory(Quoted(file) + " is in use by another process");
    }
    if (attempt.problem && attempt.problem->damaged) {
        if (!ReplaceDamagedStore(file, attempt, _values)) {
            // The damaged file stays where it is; the values read from it still play this run.
            _saveProblem = Quoted(file) + " is damaged and could not be replaced";
            return false;
        }
        readOnlyReason.clear();
    }
    if (attempt.problem) {
        _values.clear();
        return KeepInMemory("cannot use " + Quoted(file) + " (" + attempt.problem->reason + ")");
    }
    if (!readOnlyReason.empty()) {
        attempt.db.reset();
        return KeepInMemory(Quoted(file) + " cannot be written (" + readOnlyReason + ")",
                            "its values are read, and the changes of this run are kept in memory only");
    }
    _db = std::move(attempt.db);
    _filePath = file;
    _fileIdentity = FileIdentity(file);
    // A journal left by a killed run is folded into the file now rather than kept on the disk.
    _db->CheckpointAndTruncate();
    return true;
}

bool PreferenceStore::KeepInMemory(std::string problem, std::string_view consequence) {
    _saveProblem = std::move(problem);
    Log::Error("Preference store: " + _saveProblem + "; " + std::string(consequence));
    return false;
}

bool PreferenceStore::FileIsAtItsPath() const {
    return _fileIdentity && FileIdentity(_filePath) == _fileIdentity;
}

bool PreferenceStore::WriteWholeStateAtPath() {
    const fs::path file = _filePath;
    if (_db) {
        // The open file is no longer the one at the path: closing it must neither fold its
        // journal into it nor remove a journal by that name.
        sqlite3_db_config(_db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        _db.reset();
    }
    std::string problem = SaveFolderProblem(file.parent_path());
    fs::path replaced;
    if (problem.empty()) {
        struct stat info {};
        std::error_code error;
        if (lstat(file.c_str(), &info) == 0) {
            // Another file put there (an old backup) is kept, not overwritten.
            std::tie(replaced, error) = MoveAside(file, "replaced");
        } else {
            // The journal of the file that went: it must not be read into the new one.
            fs::remove(file.string() + "-wal", error);
            fs::remove(file.string() + "-shm", error);
            error.clear();
        }
        if (error) problem = error.message();
    }
    if (problem.empty()) problem = BuildRescuedStore(file, _values);
    if (problem.empty()) {
        std::error_code renamed;
        fs::rename(file.string() + ".rescued", file, renamed);
        if (renamed) problem = renamed.message();
    }
    auto db = std::make_unique<PreferenceDatabase>();
    Values written;
    if (problem.empty()) {
        if (auto loadProblem = Load(*db, file, written)) problem = loadProblem->reason;
    }
    const bool firstTime = !_fileReplaced;
    _fileReplaced = true;
    if (!problem.empty()) {
        _saveProblem = Quoted(file) +
                       " was deleted or replaced while the game ran, and the game's state could not "
                       "be written there again (" +
                       problem + ")";
        _lostWrites = true;
        if (firstTime) Log::Error("Preference store: " + _saveProblem);
        return false;
    }
    _db = std::move(db);
    _fileIdentity = FileIdentity(file);
    // Every value is in the new store: nothing of this run is lost, even after a failed try.
    _pending.clear();
    _deleteAllPending = false;
    _saveProblem.clear();
    _lostWrites = false;
    if (firstTime)
        Log::Error(
            "Preference store: " + Quoted(file) +
            " was deleted or replaced while the game ran; wrote the whole state of the game to a new store "
            "there" +
            (replaced.empty() ? "" : " and kept the file found there as " + Quoted(replaced)));
    return true;
}

void PreferenceStore::StartInMemory() {
    _values.clear();
    _pending.clear();
    _deleteAllPending = false;
    _commitFailing = false;
    _saveProblem.clear();
    _lostWrites = false;
    _inUse = false;
    _fileReplaced = false;
}

void PreferenceStore::Close() {
    // A file deleted or replaced after the last commit still gets the whole state; after a
    // failed attempt, one more try.
    if ((_db && !FileIsAtItsPath()) || (!_db && _fileReplaced && !_filePath.empty())) WriteWholeStateAtPath();
    if (!_db) {
        CommitFrame();
        _filePath.clear();
        return;
    }
    CommitFrame();
    if (HasPendingWrites()) {
        _saveProblem = "saving to " + Quoted(_filePath) + " failed (" + _db->lastError + ")";
        _lostWrites = true;
        _pending.clear();
        _deleteAllPending = false;
    }
    if (!_db->CheckpointAndTruncate())
        Log::Warning("Preference store: checkpoint of " + Quoted(_filePath) + " failed: " + _db->Error());
    _db.reset();
    _filePath.clear();
    _fileIdentity.reset();
}

std::string PreferenceStore::UnsavedReason() const {
    if (!_lostWrites && !(HasPendingWrites() && !_saveProblem.empty())) return {};
    return _saveProblem;
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = _values.find(key);
    if (found == _values.end()) return defaultValue;
    const auto* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        if (const auto* value = std::get_if<std::string>(&found->second)) return *value;
    }
    return std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // Changing an existing key allocates no new key string.
    if (auto found = _values.find(key); found != _values.end()) {
        found->second = value;
    } else {
        _values.emplace(std::string(key), value);
    }
    if (auto found = _pending.find(key); found != _pending.end()) {
        found->second = std::move(value);
    } else {
        _pending.emplace(std::string(key), std::move(value));
    }
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    const auto found = _values.find(key);
    if (found == _values.end()) return;
    _values.erase(found);
    if (auto change = _pending.find(key); change != _pending.end()) {
        change->second.reset();
    } else {
        _pending.emplace(std::string(key), std::nullopt);
    }
}

void PreferenceStore::DeleteAll() {
    _values.clear();
    _pending.clear();
    _deleteAllPending = true;
}

void PreferenceStore::CommitFrame() {
    if (!HasPendingWrites()) return;
    // The file this store writes must still be the one at its path: one deleted, or replaced by
    // an old copy, would take this run's progress with it.
    if (_db && !FileIsAtItsPath() && WriteWholeStateAtPath()) return;
    if (!_db) {
        // Writes the store could have saved, had its file opened, are lost with the run.
        if (!_saveProblem.empty()) _lostWrites = true;
        _pending.clear();
        _deleteAllPending = false;
        return;
    }

    int code = WritePending();
    if (code == SQLITE_FULL || (code & 0xff) == SQLITE_IOERR) {
        // The journal may hold the space the disk lacks: fold it into the file, cut it to
        // nothing and try once more before waiting for the next commit.
        _db->CheckpointAndTruncate();
        code = WritePending();
    }
    if (code != SQLITE_OK) {
        // One line per run of failures, not one per frame.
        if (!_commitFailing)
            Log::Error("Preference store: saving to " + Quoted(_filePath) + " failed (" + _db->lastError +
                       "); the changes are kept and retried");
        _commitFailing = true;
        return;
    }
    if (_commitFailing) Log::Info("Preference store: saving to " + Quoted(_filePath) + " works again");
    _commitFailing = false;
    _pending.clear();
    _deleteAllPending = false;
}

int PreferenceStore::WritePending() {
    int code = _db->Run(_db->begin);
    const auto ok = [&code] { return code == SQLITE_DONE; };
    if (ok() && _deleteAllPending) code = _db->Run(_db->clear);
    for (auto change = _pending.begin(); ok() && change != _pending.end(); ++change) {
        const std::string& key = change->first;
        if (!change->second) {
            sqlite3_stmt* remove = _db->remove.get();
            sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            code = _db->Run(_db->remove);
            continue;
        }
        BindEntry(_db->upsert.get(), key, *change->second);
        code = _db->Run(_db->upsert);
    }
    if (ok()) code = _db->Run(_db->commit);
    if (ok()) {
        platform::SaveFolderChanged();
        return SQLITE_OK;
    }
    // The error text is read before the rollback replaces it.
    _db->lastError = _db->Error();
    if (!sqlite3_get_autocommit(_db->handle)) _db->Run(_db->rollback);
    return code == SQLITE_OK ? SQLITE_ERROR : code;
}

std::vector<PreferenceEntry> PreferenceStore::Entries() const {
    std::vector<PreferenceEntry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, value] : _values)
        entries.push_back({key, value});
    return entries;
}

}  // namespace engine
