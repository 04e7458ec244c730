#include "engine/platform/DesktopAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace engine {
namespace {

// UTC with milliseconds, e.g. "2024-05-01T09:30:00.250Z".
std::string UtcIsoTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

// A JSON string literal: quotes, backslashes and control characters escaped; other bytes kept.
std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

// Appends the line with one write, so that lines of a killed process are whole or absent.
// Returns why it could not, or nothing.
std::string AppendLine(const std::filesystem::path& file, const std::string& line) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return error.message();
    // Non-blocking, so that a FIFO in place of the file cannot hold the game up; anything but a
    // regular file is refused.
    const int fd =
        open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat info {};
    if (fd < 0 && errno == ENXIO) return "not a regular file";
    if (fd < 0) return std::error_code(errno, std::generic_category()).message();
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return "not a regular file";
    }
    // A file just made under a umask that takes away the owner's write bit would refuse the
    // next run's events.
    if (info.st_size == 0 && (info.st_mode & S_IWUSR) == 0)
        fchmod(fd, (info.st_mode & 0777) | S_IRUSR | S_IWUSR);
    const ssize_t written = write(fd, line.data(), line.size());
    std::string problem;
    if (written != static_cast<ssize_t>(line.size()))
        problem = std::error_code(written < 0 ? errno : EIO, std::generic_category()).message();
    close(fd);
    return problem;
}

}  // namespace

DesktopAnalytics::DesktopAnalytics(const std::filesystem::path& saveFolder) : _file(saveFolder / FileName) {}

void DesktopAnalytics::Initialize() {
    if (_initialized || _startup.IsPending()) return;
    _startup.Request([this](bool succeeded) {
        _initialized = succeeded;
        if (!succeeded) Log::Warning("Analytics: initialisation failed");
    });
}

void DesktopAnalytics::SendDesignEvent(std::string_view eventName) {
    if (!_initialized) {
        Log::Warning("Analytics: not initialised, dropped design event " + JsonString(eventName));
        return;
    }
    const std::string line = "{\"t\": \"" + UtcIsoTime() + "\", \"event\": " + JsonString(eventName) + "}\n";
    const std::string problem = AppendLine(_file, line);
    if (problem.empty()) platform::SaveFolderChanged();
    if (!problem.empty() && !_writeFailed) {
        // One line per run: an unwritable file would otherwise log every event.
        _writeFailed = true;
        Log::Error("Analytics: cannot write \"" + _file.string() + "\" (" + problem +
                   "); events are not recorded");
    }
}

}  // namespace engine
