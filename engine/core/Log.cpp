#include "engine/core/Log.h"

#include <algorithm>
#include <string>

#include "engine/core/Platform.h"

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
    LogLevel consoleLevel = LogLevel::Info;
    int errors = 0;
    bool consoleFailed = false;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string QuoteToken(std::string_view token, size_t limit) {
    if (token.size() <= limit) return "\"" + EscapeControls(token) + "\"";
    // Cut at a character boundary: never inside a UTF-8 sequence.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(token[cut]) & 0xc0) == 0x80)
        --cut;
    return "\"" + EscapeControls(token.substr(0, cut)) + "\"...";
}

void Log::Write(LogLevel level, std::string_view raw) {
    // Whatever a message quotes, it reaches the terminal and the log as plain text on one line:
    // control bytes (escape sequences, line breaks) are escaped, so that a path or a name from
    // outside cannot forge a line of its own.
    const std::string safe = EscapeControls(raw);
    const std::string_view text = safe;
    LogState& state = State();
    if (level == LogLevel::Error) ++state.errors;
    if (state.console && level >= state.consoleLevel) {
        // On the console an error names the program, whichever part of it reports the error.
        constexpr std::string_view Program = "huntfield: ";
        const bool named = level != LogLevel::Error || text.substr(0, Program.size()) == Program;
        const std::string line = named ? std::string() : std::string(Program) + std::string(text);
        if (!platform::WriteLogLine(level, named ? text : std::string_view(line))) state.consoleFailed = true;
    }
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

void Log::SetConsoleLevel(LogLevel lowest) {
    State().consoleLevel = lowest;
}

int Log::ErrorCount() {
    return State().errors;
}

bool Log::ConsoleFailed() {
    return State().consoleFailed;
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
