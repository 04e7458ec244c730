#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The formats a sound resource may come in, in the order they are looked for.
constexpr std::array kSoundExtensions{".ogg", ".wav"};
// Twenty minutes at 48 kHz: a header claiming more is refused before any samples are taken.
constexpr sf_count_t kMaxFrames = sf_count_t{48000} * 60 * 20;

std::shared_ptr<AudioClip> EmptyClip(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>{}, 1, 44100);
}

int16_t ToSample(float value) {
    // Decoded Vorbis can overshoot full scale slightly; clamp rather than wrap.
    return static_cast<int16_t>(std::lrint(std::clamp(value, -1.f, 1.f) * 32767.f));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0),
      _samples(std::move(samples)) {}

AudioClip::AudioClip(std::string name, std::filesystem::path file, int channels, int sampleRate,
                     int64_t frames)
    : _name(std::move(name)),
      _file(std::move(file)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(frames) {}

// A decode still running on its worker is waited for (the future's destructor joins it).
AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
    const std::string where = file.generic_string();
    std::error_code error;
    if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error)) {
        Log::Error("Cannot read sound file " + where + ": not a regular file");
        return EmptyClip(std::move(name));
    }
    SF_INFO info{};
    SNDFILE* handle = sf_open(where.c_str(), SFM_READ, &info);
    if (!handle) {
        Log::Error("Cannot read sound file " + where + ": " + sf_strerror(nullptr));
        return EmptyClip(std::move(name));
    }
    sf_close(handle);
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        Log::Error("Cannot use sound file " + where + ": " + std::to_string(info.channels) +
                   " channels (mono or stereo only)");
        return EmptyClip(std::move(name));
    }
    if (info.frames <= 0) {
        Log::Error("Cannot decode sound file " + where + ": no audio data");
        return EmptyClip(std::move(name));
    }
    if (info.frames > kMaxFrames) {
        Log::Error("Cannot use sound file " + where + ": " + std::to_string(info.frames) +
                   " frames, longer than the limit of " + std::to_string(kMaxFrames));
        return EmptyClip(std::move(name));
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), file, info.channels, info.samplerate, info.frames));
}

std::shared_ptr<AudioClip> AudioClip::LoadSound(World& world, const std::string& name) {
    const std::filesystem::path folder = world.GetResources().AssetRoot() / "sounds";
    for (const char* extension : kSoundExtensions) {
        const std::filesystem::path file = folder / (name + extension);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        std::shared_ptr<AudioClip> clip = LoadFile(file, name);
        const AudioDevice* device = world.GetSystem<AudioDevice>();
        if (device && device->HasOutput()) clip->DecodeInBackground();
        return clip;
    }
    Log::Error("Sound \"" + name + "\" not found: no " + (folder / name).generic_string() + ".ogg or .wav");
    return EmptyClip(name);
}

void AudioClip::DecodeInBackground() {
    if (_samples || _decoding.valid() || _file.empty()) return;
    _decoding = std::async(std::launch::async, &AudioClip::Decode, _file, _channels, _frames);
}

const std::vector<int16_t>& AudioClip::Samples() const {
    if (_samples) return *_samples;
    Decoded decoded = _decoding.valid() ? _decoding.get() : Decode(_file, _channels, _frames);
    if (!decoded.error.empty())
        Log::Error("Cannot decode sound file " + _file.generic_string() + ": " + decoded.error);
    _samples = std::move(decoded.samples);
    return *_samples;
}

AudioClip::Decoded AudioClip::Decode(const std::filesystem::path& file, int channels, int64_t frames) {
    const auto total = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    Decoded decoded;
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.generic_string().c_str(), SFM_READ, &info);
    if (!handle || info.channels != channels) {
        decoded.error = handle ? "the file changed since it was loaded" : sf_strerror(nullptr);
        if (handle) sf_close(handle);
        decoded.samples.assign(total, 0);
        return decoded;
    }
    decoded.samples.reserve(total);
    constexpr sf_count_t kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(channels));
    while (decoded.samples.size() < total) {
        const sf_count_t got = sf_readf_float(handle, chunk.data(), kChunkFrames);
        if (got <= 0) break;
        const size_t count = std::min(static_cast<size_t>(got) * static_cast<size_t>(channels),
                                      total - decoded.samples.size());
        for (size_t i = 0; i < count; ++i)
            decoded.samples.push_back(ToSample(chunk[i]));
    }
    if (sf_error(handle) != SF_ERR_NO_ERROR)
        decoded.error = sf_strerror(handle);
    else if (decoded.samples.size() < total)
        decoded.error = "the data ends before the length its header gives";
    sf_close(handle);
    // Whatever did not decode plays as silence, so that the clip keeps the length it was timed by.
    decoded.samples.resize(total, 0);
    return decoded;
}

}  // namespace engine
