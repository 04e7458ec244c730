#pragma once
// Helpers for the preference store tests: a scratch folder per test, and a connection of the
// test's own to look at (or tamper with) a database file from outside the store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/SqliteMemory.h"
#include "tests/support/ScratchFolder.h"

namespace prefs_test {

using testing_support::ScratchFolder;

/// Runs SQL on `file` through a connection of its own, as the sqlite3 shell would from outside
/// the store; returns the rows as the shell prints them (columns joined by '|', one row a line)
/// or the error's message.
inline std::string Sqlite(const std::filesystem::path& file, const std::string& sql) {
    // The connection shares the process's SQLite with the store, whose memory is configured
    // before SQLite starts: this may be the first use.
    engine::PoolSqliteMemory();
    sqlite3* database = nullptr;
    std::string output;
    if (sqlite3_open(file.c_str(), &database) != SQLITE_OK) {
        output = std::string("Error: ") + sqlite3_errmsg(database);
        sqlite3_close(database);
        return output;
    }
    const auto addRow = [](void* text, int columns, char** values, char**) {
        auto& out = *static_cast<std::string*>(text);
        if (!out.empty()) out += '\n';
        for (int i = 0; i < columns; ++i) {
            if (i > 0) out += '|';
            if (values[i]) out += values[i];
        }
        return 0;
    };
    char* error = nullptr;
    if (sqlite3_exec(database, sql.c_str(), addRow, &output, &error) != SQLITE_OK) {
        output = std::string("Error: ") + (error ? error : sqlite3_errmsg(database));
        sqlite3_free(error);
    }
    sqlite3_close(database);
    return output;
}

/// The path in double quotes, as log lines show it.
inline std::string Quoted(const std::filesystem::path& path) {
    std::string quoted(1, '"');
    quoted += path.string();
    quoted += '"';
    return quoted;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace prefs_test
