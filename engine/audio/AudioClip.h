#pragma once
// A decoded sound: 16-bit samples, interleaved when stereo, held in memory and shared by every
// source that plays it. Clips load by resource name from assets/sounds/ (Ogg Vorbis or WAV)
// through Resources, once per world.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class World;

class AudioClip : public Asset {
public:
    /// A clip from samples made in code; `channels` is 1 or 2.
    AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate);

    /// Decodes any file libsndfile reads. When the file is missing or cannot be decoded, logs an
    /// error naming it and returns an empty clip, which plays as silence.
    static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string name);
    /// The loader behind Resources: assets/sounds/<name>.ogg, else .wav; an empty clip (and an
    /// error naming the sound) when there is neither or it cannot be decoded.
    static std::shared_ptr<AudioClip> LoadSound(World& world, const std::string& name);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _sampleRate; }
    /// Sample frames (one sample per channel each).
    int64_t FrameCount() const {
        return _channels > 0 ? static_cast<int64_t>(_samples.size()) / _channels : 0;
    }
    /// Seconds.
    double Length() const { return _sampleRate > 0 ? static_cast<double>(FrameCount()) / _sampleRate : 0.0; }
    const std::vector<int16_t>& Samples() const { return _samples; }
    /// No samples: a clip whose file was missing or bad. Sources play it as silence.
    bool IsEmpty() const { return FrameCount() == 0; }

private:
    std::string _name;
    std::vector<int16_t> _samples;
    int _channels;
    int _sampleRate;
};

}  // namespace engine
