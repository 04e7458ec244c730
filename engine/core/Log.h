#pragma once
// Process-wide log with the engine's three levels. Each line is the message text alone; sinks
// decide where lines go (stderr, a --log file, a test's capture).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    /// Adds a sink; returns an id for RemoveSink. Sinks are called in the order added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    /// Whether lines also go to stderr (on by default; tests and headless runs may turn it off).
    /// There an error line that does not start with "huntfield: " gets it in front.
    static void SetConsoleEnabled(bool enabled);
    /// The least severe level that reaches stderr (Info by default); sinks get every line.
    static void SetConsoleLevel(LogLevel lowest);
    static int ErrorCount();
    /// Whether a line could not be written to the console (a closed pipe, a full disk).
    static bool ConsoleFailed();
};

/// Text from outside (a file, a save, a command line) made safe to show in one log line: control
/// bytes (escape sequences included) become \xNN, and newlines and tabs \n and \t.
std::string EscapeControls(std::string_view text);
/// A token from outside for a message: escaped, cut to `limit` bytes with "..." after it, in
/// double quotes.
std::string QuoteToken(std::string_view token, size_t limit = 64);

/// Records every line written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    int _sinkId;
    std::vector<LogLine> _lines;
};

}  // namespace engine
