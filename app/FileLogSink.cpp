#include "app/FileLogSink.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace app {

engine::OutputStream FileLogSink::OpenFile(const std::filesystem::path& path,
                                           const engine::OutputRules& rules) {
    std::string error;
    std::optional<engine::OutputStream> file = engine::OutputStream::Open(path, rules, error);
    if (!file)
        throw std::runtime_error("huntfield: " + engine::QuoteToken(path.string(), 4096) +
                                 ": cannot open the log file: " + error);
    return std::move(*file);
}

FileLogSink::FileLogSink(const std::filesystem::path& path, const engine::OutputRules& rules)
    : _file(OpenFile(path, rules)) {
    _sinkId = engine::Log::AddSink([this](engine::LogLevel, std::string_view text) {
        // Written per line, so that the file is complete even when the process is killed. After a
        // failure the rest is not tried: the failure is reported once, at exit.
        if (!_file.Failure().empty()) return;
        std::string line(text);
        line += '\n';
        _file.Write(line);
    });
}

FileLogSink::~FileLogSink() {
    engine::Log::RemoveSink(_sinkId);
}

}  // namespace app
