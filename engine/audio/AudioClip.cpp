/*
 * Turns sound files into 16-bit samples in two stages: LoadFile checks the header and builds a
 * clip that knows only its format and length, and Samples() fills in the data later. The data can
 * come from a worker's future, from slices stepped by PrepareSamples, or from a decode on the
 * spot; each route runs Decoding::Step and ends in Keep. Once _samples is set, none of them runs
 * again. A failed load gives an empty clip, not null.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <system_error>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/internal/SoundFile.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The formats a sound resource may come in, in the order they are looked for.
constexpr std::array kSoundExtensions{".ogg", ".wav"};
// Twenty minutes at 48 kHz: a header claiming more is refused before any samples are taken.
constexpr int64_t kMaxFrames = int64_t{48000} * 60 * 20;

std::shared_ptr<AudioClip> EmptyClip(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>{}, 1, 44100);
}

// Scaling by 32767 keeps both ends in range: 1.2 is clamped and gives 32767, and -1 gives -32767,
// so -32768 is never produced.
int16_t ToSample(float value) {
    // Decoded Vorbis can overshoot full scale slightly; clamp rather than wrap.
    return static_cast<int16_t>(std::lrint(std::clamp(value, -1.f, 1.f) * 32767.f));
}

}  // namespace

// The frame count is taken before the samples are moved away, which relies on _frames being
// declared ahead of _samples. Division drops an incomplete last frame: 5 stereo samples count as 2
// frames. Even an empty vector sets _samples, so such a clip never tries to decode.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : _name(std::move(name)),
      _channels(channels),
      _sampleRate(sampleRate),
      _frames(channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0),
      _samples(std::move(samples)) {}

// Leaves _samples unset, which is what marks the clip as still to be decoded.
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
    std::error_code fileError;
    // The error_code overloads keep a failing lookup from throwing. A missing file passes this
    // test and is reported by the header read below.
    if (std::filesystem::exists(file, fileError) && !std::filesystem::is_regular_file(file, fileError)) {
        Log::Error("Cannot read sound file " + where + ": not a regular file");
        return EmptyClip(std::move(name));
    }
    std::string error;
    const std::optional<SoundFileInfo> info = ReadSoundFileInfo(file, error);
    if (!info) {
        Log::Error("Cannot read sound file " + where + ": " + error);
        return EmptyClip(std::move(name));
    }
    if (info->channels < 1 || info->channels > 2 || info->sampleRate <= 0) {
        Log::Error("Cannot use sound file " + where + ": " + std::to_string(info->channels) +
                   " channels (mono or stereo only)");
        return EmptyClip(std::move(name));
    }
    if (info->frames <= 0) {
        Log::Error("Cannot decode sound file " + where + ": no audio data");
        return EmptyClip(std::move(name));
    }
    // The header's frame count sizes the decode buffer, so it is bounded here: at the limit of
    // 57,600,000 frames, a stereo clip takes 115,200,000 samples, about 230 MB.
    if (info->frames > kMaxFrames) {
        Log::Error("Cannot use sound file " + where + ": " + std::to_string(info->frames) +
                   " frames, longer than the limit of " + std::to_string(kMaxFrames));
        return EmptyClip(std::move(name));
    }
    // The constructor used here is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), file, info->channels, info->sampleRate, info->frames));
}

std::shared_ptr<AudioClip> AudioClip::LoadSound(World& world, const std::string& name) {
    const std::filesystem::path folder = world.GetResources().AssetRoot() / "sounds";
    for (const char* extension : kSoundExtensions) {
        const std::filesystem::path file = folder / (name + extension);
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        // The first file found decides the result: an .ogg that fails to load gives an empty clip,
        // and the .wav is not tried.
        std::shared_ptr<AudioClip> clip = LoadFile(file, name);
        const AudioDevice* device = world.GetSystem<AudioDevice>();
        if (device && device->HasOutput()) clip->DecodeInBackground();
        return clip;
    }
    Log::Error("Sound \"" + name + "\" not found: no " + (folder / name).generic_string() + ".ogg or .wav");
    return EmptyClip(name);
}

/// The file's reader and the samples so far.
struct AudioClip::Decoding {
    // Memory for the whole clip is reserved up front, so appending chunks never reallocates. If
    // the file does not open, the reader stays null and the first Step ends the decode.
    Decoding(const std::filesystem::path& file, int channels, int64_t frames)
        : total(static_cast<size_t>(frames) * static_cast<size_t>(channels)),
          chunk(kChunkFrames * static_cast<size_t>(channels)) {
        decoded.samples.reserve(total);
        reader = SoundFileReader::Open(file, channels, decoded.error);
    }

    /// Decodes the next chunk; true once the decode is over, whole or stopped by an error.
    bool Step() {
        if (reader && decoded.samples.size() < total) {
            const size_t got = reader->Read(chunk, decoded.error);
            // Samples beyond the length in the header are dropped. With full reads, a mono clip of
            // 10000 frames keeps 4096, 4096 and then 1808 samples, and the third call returns
            // true.
            const size_t count = std::min(got, total - decoded.samples.size());
            for (size_t i = 0; i < count; ++i)
                decoded.samples.push_back(ToSample(chunk[i]));
            if (got > 0 && decoded.samples.size() < total) return false;
        }
        // An error already recorded by the reader is kept, as it says more than this general one.
        if (decoded.error.empty() && decoded.samples.size() < total)
            decoded.error = "the data ends before the length its header gives";
        // Whatever did not decode plays as silence, so that the clip keeps the length it was timed by.
        decoded.samples.resize(total, 0);
        return true;
    }

    static constexpr size_t kChunkFrames = 4096;
    size_t total;
    std::vector<float> chunk;
    std::unique_ptr<SoundFileReader> reader;
    Decoded decoded;
};

void AudioClip::DecodeInBackground() {
    // Does nothing when the samples are present or a decode is already under way. The worker gets
    // its own copies of the path and numbers and runs a static function, so it never touches the
    // clip itself.
    if (_samples || _decoding.valid() || _file.empty() || !platform::HasWorkerThreads()) return;
    _decoding = std::async(std::launch::async, &AudioClip::Decode, _file, _channels, _frames);
}

bool AudioClip::PrepareSamples(std::chrono::microseconds budget) const {
    if (_samples) return true;
    if (platform::HasWorkerThreads() || _file.empty()) {
        Samples();
        return true;
    }
    if (!_stepping) _stepping = std::make_unique<Decoding>(_file, _channels, _frames);
    const auto end = std::chrono::steady_clock::now() + budget;
    // The clock is read only after a chunk, so even a zero budget makes progress and repeated
    // calls always finish. The budget can be overrun by the time one chunk takes.
    while (!_stepping->Step())
        if (std::chrono::steady_clock::now() >= end) return false;
    Keep(std::move(_stepping->decoded));
    _stepping.reset();
    return true;
}

// The returned reference stays good for the clip's lifetime, because Keep runs only while _samples
// is unset.
const std::vector<int16_t>& AudioClip::Samples() const {
    if (_samples) return *_samples;
    // get() blocks until the worker is done and leaves the future invalid, so the result is taken
    // once.
    if (_decoding.valid()) return Keep(_decoding.get());
    if (_stepping) {
        while (!_stepping->Step()) {
        }
        // The reference points into _samples, not into the decode state, so that state can be
        // dropped before returning.
        const auto& samples = Keep(std::move(_stepping->decoded));
        _stepping.reset();
        return samples;
    }
    return Keep(Decode(_file, _channels, _frames));
}

const std::vector<int16_t>& AudioClip::Keep(Decoded decoded) const {
    if (!decoded.error.empty())
        Log::Error("Cannot decode sound file " + _file.generic_string() + ": " + decoded.error);
    _samples = std::move(decoded.samples);
    return *_samples;
}

AudioClip::Decoded AudioClip::Decode(const std::filesystem::path& file, int channels, int64_t frames) {
    Decoding decoding(file, channels, frames);
    while (!decoding.Step()) {
    }
    // A member of a local object is not moved implicitly on return; without std::move the whole
    // sample buffer would be copied.
    return std::move(decoding.decoded);
}

}  // namespace engine
