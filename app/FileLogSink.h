#pragma once
// --log FILE: every log line, its text alone, written to a file while the sink lives.
#include <filesystem>
#include <string>

#include "engine/core/OutputFile.h"

namespace app {

class FileLogSink {
public:
    /// Opens (truncates) the file by engine::OutputStream; throws std::runtime_error naming it
    /// when it cannot.
    FileLogSink(const std::filesystem::path& path, const engine::OutputRules& rules);
    ~FileLogSink();
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    /// Why a line could not be written (the first failure), or empty: the run then ends with 1.
    const std::string& Failure() const { return _file.Failure(); }

private:
    static engine::OutputStream OpenFile(const std::filesystem::path& path, const engine::OutputRules& rules);

    engine::OutputStream _file;
    int _sinkId = 0;
};

}  // namespace app
