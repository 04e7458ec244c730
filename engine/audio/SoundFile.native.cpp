/*
 * Reads sound files through libsndfile, which recognises the format itself. ReadSoundFileInfo
 * opens a file only for its header, while SoundFileReader::Open passes an open handle to a reader
 * that decodes on from there with each Read.
 */
#include "engine/audio/internal/SoundFile.h"

#include <sndfile.h>

namespace engine {

std::optional<SoundFileInfo> ReadSoundFileInfo(const std::filesystem::path& file, std::string& error) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.generic_string().c_str(), SFM_READ, &info);
    if (!handle) {
        // There is no handle to ask after a failed open; null asks for the error of the last one.
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    sf_close(handle);
    return SoundFileInfo{info.channels, info.samplerate, info.frames};
}

namespace {

// Owns the handle and closes it once, hence no copying.
class SndfileReader : public SoundFileReader {
public:
    SndfileReader(SNDFILE* handle, int channels) : _handle(handle), _channels(channels) {}
    ~SndfileReader() override { sf_close(_handle); }
    SndfileReader(const SndfileReader&) = delete;
    SndfileReader& operator=(const SndfileReader&) = delete;

    size_t Read(std::span<float> out, std::string& error) override {
        // Rounds down to whole frames: 1001 floats of stereo hold 500 frames, and Read returns
        // 1000.
        const auto frames = static_cast<sf_count_t>(out.size() / static_cast<size_t>(_channels));
        const sf_count_t got = sf_readf_float(_handle, out.data(), frames);
        if (got <= 0) {
            if (sf_error(_handle) != SF_ERR_NO_ERROR) error = sf_strerror(_handle);
            return 0;
        }
        return static_cast<size_t>(got) * static_cast<size_t>(_channels);
    }

private:
    SNDFILE* _handle;
    int _channels;
};

}  // namespace

std::unique_ptr<SoundFileReader> SoundFileReader::Open(const std::filesystem::path& file, int channels,
                                                       std::string& error) {
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.generic_string().c_str(), SFM_READ, &info);
    if (!handle) {
        error = sf_strerror(nullptr);
        return nullptr;
    }
    // libsndfile writes the file's own channel count per frame, so more channels than Read divides
    // by would overrun its buffer.
    if (info.channels != channels) {
        sf_close(handle);
        error = "the file changed since it was loaded";
        return nullptr;
    }
    return std::make_unique<SndfileReader>(handle, channels);
}

}  // namespace engine
