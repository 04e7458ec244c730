#pragma once
// Helpers for the preference store tests: a scratch folder per test, and the sqlite3 shell to
// look at (or tamper with) a database file from outside the store.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace prefs_test {

using testing_support::ScratchFolder;

/// Runs SQL through the sqlite3 shell on `file`; returns its output without the final newline.
inline std::string Sqlite(const std::filesystem::path& file, const std::string& sql) {
    const std::string command = "sqlite3 -batch '" + file.string() + "' \"" + sql + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    std::string output;
    char buffer[256];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    pclose(pipe);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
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
