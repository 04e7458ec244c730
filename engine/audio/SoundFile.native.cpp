#include "engine/audio/internal/SoundFile.h"

#include <sndfile.h>

#include <vector>

namespace engine {

std::optional<SoundFileInfo> ReadSoundFileInfo(const std::filesystem::path& file, std::string& error) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.generic_string().c_str(), SFM_READ, &info);
    if (!handle) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    sf_close(handle);
    return SoundFileInfo{info.channels, info.samplerate, info.frames};
}

std::string ReadSoundFileSamples(const std::filesystem::path& file, int channels,
                                 const std::function<bool(std::span<const float>)>& consume) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.generic_string().c_str(), SFM_READ, &info);
    if (!handle) return sf_strerror(nullptr);
    if (info.channels != channels) {
        sf_close(handle);
        return "the file changed since it was loaded";
    }
    constexpr sf_count_t kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(channels));
    for (;;) {
        const sf_count_t got = sf_readf_float(handle, chunk.data(), kChunkFrames);
        if (got <= 0) break;
        if (!consume({chunk.data(), static_cast<size_t>(got) * static_cast<size_t>(channels)})) break;
    }
    std::string error;
    if (sf_error(handle) != SF_ERR_NO_ERROR) error = sf_strerror(handle);
    sf_close(handle);
    return error;
}

}  // namespace engine
