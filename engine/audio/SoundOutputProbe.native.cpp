#include "engine/audio/internal/SoundOutputProbe.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {
namespace {

bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// OpenAL Soft picks its back end once, at the first OpenAL call, from its configuration. When
// the user or a test configured it (a driver list, a config file, an alsoft.conf next to the
// program or in the user's config folder), that choice is theirs.
bool OpenAlConfigured() {
    if (std::getenv("ALSOFT_DRIVERS") || std::getenv("ALSOFT_CONF")) return true;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && FileExists(program.parent_path() / "alsoft.conf")) return true;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        if (FileExists(std::filesystem::path(config) / "alsoft.conf")) return true;
    if (const char* home = std::getenv("HOME"); home && *home)
        return FileExists(std::filesystem::path(home) / ".config" / "alsoft.conf") ||
               FileExists(std::filesystem::path(home) / ".alsoftrc");
    return false;
}

// Otherwise there must be something to play to: a sound server or a playback device. Without
// one, OpenAL's default open fails noisily through ALSA and falls back to nothing.
bool SoundOutputPresent() {
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        if (FileExists(std::filesystem::path(runtime) / "pulse" / "native")) return true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with('p')) return true;
    }
    return FileExists("/dev/dsp");
}

}  // namespace

bool SoundOutputMayOpen() {
    return OpenAlConfigured() || SoundOutputPresent();
}

}  // namespace engine
