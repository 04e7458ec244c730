#pragma once
// Reading sound files (OGG Vorbis and WAV): the header at load, the samples on first use. The
// desktop reads both with libsndfile (SoundFile.native.cpp); the browser build, which has no
// libsndfile, with stb_vorbis and SDL's WAV reader (SoundFile.web.cpp).
#include <cstdint>
#include <filesystem>
#include <functional>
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

/// Decodes the file from its start, handing interleaved samples (full scale ±1) to `consume` in
/// chunks until it returns false or the data ends. Returns the reason it stopped early on an
/// error (empty when none); a file whose channel count is no longer `channels` is refused.
std::string ReadSoundFileSamples(const std::filesystem::path& file, int channels,
                                 const std::function<bool(std::span<const float>)>& consume);

}  // namespace engine
