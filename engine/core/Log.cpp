#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool console = true;
    int errors = 0;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (level == LogLevel::Error) ++state.errors;
    if (state.console) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    // A snapshot, so that a sink may add or remove sinks.
    const std::vector<SinkEntry> sinks = state.sinks;
    for (const SinkEntry& entry : sinks)
        entry.sink(level, text);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    state.sinks.push_back({state.nextId, std::move(sink)});
    return state.nextId++;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

int Log::ErrorCount() {
    return State().errors;
}

LogCapture::LogCapture()
    : _sinkId(Log::AddSink([this](LogLevel level, std::string_view text) {
          _lines.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sinkId);
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
