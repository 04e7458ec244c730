#include "app/FileLogSink.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace app {

FileLogSink::FileLogSink(const std::filesystem::path& path) : _file(path, std::ios::trunc) {
    if (!_file) throw std::runtime_error(path.string() + ": cannot open the log file");
    _sinkId = engine::Log::AddSink([this](engine::LogLevel, std::string_view text) {
        // Flushed per line, so that the file is complete even when the process is killed.
        _file << text << std::endl;
    });
}

FileLogSink::~FileLogSink() {
    engine::Log::RemoveSink(_sinkId);
}

}  // namespace app
