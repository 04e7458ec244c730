#pragma once
// A sound: 16-bit samples, interleaved when stereo, held in memory and shared by every source
// that plays it. Clips load by resource name from assets/sounds/ (Ogg Vorbis or WAV) through
// Resources, once per world. Loading reads only the file's header, which gives the length that
// sources keep time by; the samples are decoded when first asked for, which the null device never
// does, and a world with a sound output has them decoded on a worker thread from the load on.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class World;

class AudioClip : public Asset {
public:
    /// A clip from samples made in code; `channels` is 1 or 2.
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);
    ~AudioClip() override;

    /// A clip of any file libsndfile reads. When the file is missing or its header unusable, logs
    /// an error naming it and returns an empty clip, which plays as silence.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string name);
    /// The loader behind Resources: assets/sounds/<name>.ogg, else .wav; an empty clip (and an
    /// error naming the sound) when there is neither or it cannot be read.
    static std::shared_ptr<AudioClip> LoadSound(World& world, const std::string& name);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    /// Sample frames (one sample per channel each).
    int64_t FrameCount() const { return _frames; }
    /// Seconds.
    double Length() const { return _sampleRate > 0 ? static_cast<double>(_frames) / _sampleRate : 0.0; }
    /// FrameCount() × Channels() samples, decoded at the first call (main thread only). Data that
    /// fails to decode is reported then, once, and plays as silence of the clip's length.
    const std::vector<int16_t>& Samples() const;
    /// No samples: a clip whose file was missing or bad. Sources play it as silence.
    bool IsEmpty() const { return _frames == 0; }

    /// Starts decoding on a worker thread, so that the first Samples() finds the work done.
    /// Without worker threads the decode waits for the clip's first use.
    void DecodeInBackground();
    /// Whether Samples() is ready to return at once. With worker threads it waits for the decode as
    /// Samples() would; without, it advances the decode on this thread for about `budget` (each
    /// frame that a voice waits for the clip), so that a long clip does not stall one frame.
    bool PrepareSamples(std::chrono::microseconds budget) const;

private:
    struct Decoded {
        std::vector<int16_t> samples;
        std::string error;  // empty when the whole file decoded
    };

    /// A decode in progress, one chunk at a time.
    struct Decoding;

    AudioClip(std::string name, std::filesystem::path file, int channels, int sampleRate, int64_t frames);
    static Decoded Decode(const std::filesystem::path& file, int channels, int64_t frames);
    /// Takes the decode's samples as the clip's, reporting its error once.
    const std::vector<int16_t>& Keep(Decoded decoded) const;

    std::string _name;
    std::filesystem::path _file;  // empty for clips made from samples
    int _channels;
    int _sampleRate;
    int64_t _frames;
    mutable std::optional<std::vector<int16_t>> _samples;
    mutable std::future<Decoded> _decoding;       // on a worker thread
    mutable std::unique_ptr<Decoding> _stepping;  // in slices, without worker threads
};

}  // namespace engine
