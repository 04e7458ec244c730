#pragma once
// Helpers for the audio tests: tones made in code, a scratch asset folder for hand-written WAV
// files, and a world on the null device stepped by whole frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WavFile.h"

namespace engine::audio_test {

constexpr int kRate = 44100;

/// A mono sine of `seconds` at `hz` with peak `amplitude` (0..1).
inline std::shared_ptr<AudioClip> Tone(double seconds, double hz = 440.0, double amplitude = 0.5,
                                       std::string name = "Tone") {
    std::vector<int16_t> samples(static_cast<size_t>(std::lround(seconds * kRate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2.0 * std::numbers::pi * hz * i / kRate)));
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1, kRate);
}

using testing_support::ScratchFolder;
using testing_support::WriteWav;

/// A world on the null device, stepped in frames of 1/8 s so that clip times add up exactly.
class AudioWorldTest : public ::testing::Test {
protected:
    explicit AudioWorldTest(std::filesystem::path assetRoot = HUNTFIELD_SOURCE_DIR "/assets")
        : world(WorldOptions{std::move(assetRoot)}) {
        RegisterAudioTypes(TypeRegistry::Global());
    }

    /// A source on a new object; play-on-awake off so that the test decides when it starts.
    AudioSource& Source(std::shared_ptr<AudioClip> clip, std::string name = "Speaker") {
        auto* source = world.CreateObject(std::move(name))->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(std::move(clip));
        return *source;
    }

    /// Runs frames of `frame` real seconds until `seconds` have passed.
    void Run(double seconds, double frame = 0.125) {
        for (double t = 0.0; t < seconds - 1e-9; t += frame)
            world.RunFrame(frame);
    }

    World world;
};

}  // namespace engine::audio_test
