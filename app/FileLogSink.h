#pragma once
// --log FILE: every log line, its text alone, written to a file while the sink lives.
#include <filesystem>
#include <fstream>

namespace app {

class FileLogSink {
public:
    /// Opens (truncates) the file; throws std::runtime_error naming it when it cannot.
    explicit FileLogSink(const std::filesystem::path& path);
    ~FileLogSink();
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

private:
    std::ofstream _file;
    int _sinkId = 0;
};

}  // namespace app
