#pragma once
// Reading sound files (OGG Vorbis and WAV): the header at load, the samples on first use. The
// desktop reads both with libsndfile (SoundFile.native.cpp); the browser build, which has no
// libsndfile, with stb_vorbis and SDL's WAV reader (SoundFile.web.cpp).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct SoundFileInfo {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
};

/// The file's format, or nothing with `error` saying why it cannot be read.
std::optional<SoundFileInfo> ReadSoundFileInfo(const std::filesystem::path& file, std::string& error);

/// Decodes a file from its start, a chunk at a time, so that a decode can be spread over frames.
class SoundFileReader {
public:
    /// A reader of the file's samples, or nothing with `error` saying why: the file cannot be
    /// opened, or its channel count is no longer `channels`.
    static std::unique_ptr<SoundFileReader> Open(const std::filesystem::path& file, int channels,
                                                 std::string& error);
    virtual ~SoundFileReader() = default;
    /// Fills the start of `out` with the next interleaved samples (full scale ±1), a whole number
    /// of frames; returns how many samples, 0 at the end of the data or on an error, which `error`
    /// then names.
    virtual size_t Read(std::span<float> out, std::string& error) = 0;
};

}  // namespace engine
