/*
 * Reads Ogg Vorbis with stb_vorbis and hands everything else to SDL's WAV loader, choosing by the
 * file's first bytes instead of its extension. Both ReadSoundFileInfo and SoundFileReader::Open
 * make that choice through IsOgg. A Vorbis stream stays open and is decoded as Read asks for
 * samples, whereas a WAV file is converted to floats in memory before its reader exists. The two
 * calls share no state, so a WAV file is decoded once for its info and again for its samples.
 */
#include "engine/audio/internal/SoundFile.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#include <stb/stb_vorbis.h>
#pragma clang diagnostic pop

namespace engine {
namespace {

// A file that cannot be opened, or has fewer than four bytes, gives false; the WAV path then tries
// it and reports SDL's error.
bool IsOgg(const std::filesystem::path& file) {
    char magic[4] = {};
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream) return false;
    const size_t got = std::fread(magic, 1, sizeof magic, stream);
    std::fclose(stream);
    return got == sizeof magic && std::string_view(magic, 4) == "OggS";
}

std::string VorbisError(int code) {
    return code == VORBIS_file_open_failure
               ? "cannot open the file"
               : "not a valid Ogg Vorbis stream (stb_vorbis error " + std::to_string(code) + ")";
}

using Vorbis = std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)>;

Vorbis OpenVorbis(const std::filesystem::path& file, std::string& error) {
    int code = 0;
    Vorbis vorbis(stb_vorbis_open_filename(file.c_str(), &code, nullptr), stb_vorbis_close);
    if (!vorbis) error = VorbisError(code);
    return vorbis;
}

// A WAV file decoded whole by SDL and converted to interleaved floats.
struct Wave {
    SDL_AudioSpec layout{};  // sample format, channels and rate
    std::vector<float> samples;
};

// Loads the file, converts its bytes in place to 32-bit floats, and copies those into the result.
// Only the sample format changes; channels and rate stay as in the file, so the layout still
// describes the samples.
std::optional<Wave> LoadWave(const std::filesystem::path& file, std::string& error) {
    Wave wave;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &wave.layout, &buffer, &length)) {
        error = SDL_GetError();
        return std::nullopt;
    }
    if (length == 0) {
        // A well-formed file without samples: SDL cannot convert nothing, and there is nothing to convert.
        SDL_FreeWAV(buffer);
        return wave;
    }
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, wave.layout.format, wave.layout.channels, wave.layout.freq, AUDIO_F32SYS,
                          wave.layout.channels, wave.layout.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return std::nullopt;
    }
    // SDL converts inside this buffer, so it must have room for the largest intermediate size. For
    // example, 1000 bytes of 16-bit samples with a len_mult of 2 need 2000 bytes and end up as 500
    // floats.
    std::vector<Uint8> bytes(static_cast<size_t>(length) *
                             static_cast<size_t>(std::max(convert.len_mult, 1)));
    std::copy(buffer, buffer + length, bytes.begin());
    SDL_FreeWAV(buffer);
    convert.buf = bytes.data();
    convert.len = static_cast<int>(length);
    // Samples that are already in the wanted format need no conversion, and the bytes are used as
    // loaded.
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    const auto bytesOut = static_cast<size_t>(convert.needed ? convert.len_cvt : static_cast<int>(length));
    wave.samples.resize(bytesOut / sizeof(float));
    std::memcpy(wave.samples.data(), bytes.data(), wave.samples.size() * sizeof(float));
    return wave;
}

}  // namespace

std::optional<SoundFileInfo> ReadSoundFileInfo(const std::filesystem::path& file, std::string& error) {
    if (IsOgg(file)) {
        const Vorbis vorbis = OpenVorbis(file, error);
        if (!vorbis) return std::nullopt;
        const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
        // stb_vorbis counts this length per channel, so it is already a number of frames.
        return SoundFileInfo{info.channels, static_cast<int>(info.sample_rate),
                             static_cast<int64_t>(stb_vorbis_stream_length_in_samples(vorbis.get()))};
    }
    const std::optional<Wave> wave = LoadWave(file, error);
    if (!wave) return std::nullopt;
    const int channels = wave->layout.channels;
    // Interleaved samples divided by channels give frames: 88200 stereo samples are 44100 frames.
    return SoundFileInfo{channels, wave->layout.freq,
                         channels > 0 ? static_cast<int64_t>(wave->samples.size()) / channels : 0};
}

namespace {

class VorbisReader : public SoundFileReader {
public:
    VorbisReader(Vorbis vorbis, int channels) : _vorbis(std::move(vorbis)), _channels(channels) {}

    size_t Read(std::span<float> out, std::string&) override {
        // Takes the room in floats but returns samples per channel, so the result is multiplied
        // back: 2048 from a stereo stream means 4096 floats written.
        const int got = stb_vorbis_get_samples_float_interleaved(_vorbis.get(), _channels, out.data(),
                                                                 static_cast<int>(out.size()));
        return got > 0 ? static_cast<size_t>(got) * static_cast<size_t>(_channels) : 0;
    }

private:
    Vorbis _vorbis;
    int _channels;
};

/// SDL reads a WAV file whole: the reader hands out what it read.
class WaveReader : public SoundFileReader {
public:
    explicit WaveReader(std::vector<float> samples) : _samples(std::move(samples)) {}

    size_t Read(std::span<float> out, std::string&) override {
        // _next never passes the end, so the subtraction cannot wrap. Ten samples read four at a
        // time give 4, 4, 2 and then 0, which tells the caller that the data has ended.
        const size_t count = std::min(out.size(), _samples.size() - _next);
        std::copy_n(_samples.begin() + static_cast<std::ptrdiff_t>(_next), count, out.begin());
        _next += count;
        return count;
    }

private:
    std::vector<float> _samples;
    size_t _next = 0;
};

}  // namespace

std::unique_ptr<SoundFileReader> SoundFileReader::Open(const std::filesystem::path& file, int channels,
                                                       std::string& error) {
    const char* changed = "the file changed since it was loaded";
    if (IsOgg(file)) {
        Vorbis vorbis = OpenVorbis(file, error);
        if (!vorbis) return nullptr;
        // On a mismatch the smart pointer closes the stream on return.
        if (stb_vorbis_get_info(vorbis.get()).channels != channels) {
            error = changed;
            return nullptr;
        }
        return std::make_unique<VorbisReader>(std::move(vorbis), channels);
    }
    std::optional<Wave> wave = LoadWave(file, error);
    if (!wave) return nullptr;
    if (wave->layout.channels != channels) {
        error = changed;
        return nullptr;
    }
    // Moved, not copied: the reader takes over the decoded samples and keeps them until it is
    // destroyed.
    return std::make_unique<WaveReader>(std::move(wave->samples));
}

}  // namespace engine
