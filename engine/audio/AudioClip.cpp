#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The formats a sound resource may come in, in the order they are looked for.
constexpr std::array kSoundExtensions{".ogg", ".wav"};

std::shared_ptr<AudioClip> EmptyClip(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>{}, 1, 44100);
}

int16_t ToSample(float value) {
    // Decoded Vorbis can overshoot full scale slightly; clamp rather than wrap.
    return static_cast<int16_t>(std::lrint(std::clamp(value, -1.f, 1.f) * 32767.f));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : _name(std::move(name)), _samples(std::move(samples)), _channels(channels), _sampleRate(sampleRate) {}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
    const std::string where = file.generic_string();
    SF_INFO info{};
    SNDFILE* handle = sf_open(where.c_str(), SFM_READ, &info);
    if (!handle) {
        Log::Error("Cannot read sound file " + where + ": " + sf_strerror(nullptr));
        return EmptyClip(std::move(name));
    }
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        Log::Error("Cannot use sound file " + where + ": " + std::to_string(info.channels) +
                   " channels (mono or stereo only)");
        sf_close(handle);
        return EmptyClip(std::move(name));
    }

    std::vector<int16_t> samples;
    if (info.frames > 0)
        samples.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
    const sf_count_t chunkFrames = 4096;
    for (;;) {
        const sf_count_t got = sf_readf_float(handle, chunk.data(), chunkFrames);
        if (got <= 0) break;
        const auto count = static_cast<size_t>(got) * static_cast<size_t>(info.channels);
        for (size_t i = 0; i < count; ++i)
            samples.push_back(ToSample(chunk[i]));
    }
    const int error = sf_error(handle);
    const std::string reason = sf_strerror(handle);
    sf_close(handle);
    if (error != SF_ERR_NO_ERROR || samples.empty()) {
        Log::Error("Cannot decode sound file " + where + ": " + (samples.empty() ? "no audio data" : reason));
        return EmptyClip(std::move(name));
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), info.channels, info.samplerate);
}

std::shared_ptr<AudioClip> AudioClip::LoadSound(World& world, const std::string& name) {
    const std::filesystem::path folder = world.GetResources().AssetRoot() / "sounds";
    for (const char* extension : kSoundExtensions) {
        const std::filesystem::path file = folder / (name + extension);
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return LoadFile(file, name);
    }
    Log::Error("Sound \"" + name + "\" not found: no " + (folder / name).generic_string() + ".ogg or .wav");
    return EmptyClip(name);
}

}  // namespace engine
