/*
 * Gives audio tests a temporary asset folder, a log capture and a world that can be replaced in
 * the middle of a test. Construction registers the types and writes one resource but makes no
 * world; a derived class or the test calls Start or fills `world` itself. From then on the
 * accessors go through the managers' static instances, so they work only while such a world lives.
 * Streams and settings come back as interfaces, which the helpers cast to the concrete classes to
 * reach sources and listener counts.
 */
#pragma once
// A world on the null audio device with the framework's audio managers made in boot order
// (time, data, groups, master settings, streams), stepped by whole frames of 1/60 s.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiTypes.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioSettingsManager.h"
#include "framework/audio/AudioStream.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/audio/FrameworkAudioTypes.h"
#include "framework/boot/FrameworkBootTypes.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/data/DataManager.h"
#include "framework/data/FrameworkDataTypes.h"
#include "framework/haptics/FrameworkHapticsTypes.h"
#include "framework/json/FrameworkJsonTypes.h"
#include "framework/pools/FrameworkPoolTypes.h"
#include "framework/pools/Pool.h"
#include "framework/scenes/FrameworkSceneTypes.h"
#include "tests/support/TempAssets.h"
#include "tests/support/WavFile.h"

namespace framework::audio_test {

// A low rate keeps the sample buffers small: a clip of 0.1 s is 100 samples, and at kFrame it
// lasts 6 frames.
constexpr int kRate = 1000;
constexpr double kFrame = 1.0 / 60.0;

/// A silent mono clip lasting `seconds`.
inline std::shared_ptr<engine::AudioClip> Clip(std::string name, double seconds) {
    return std::make_shared<engine::AudioClip>(
        std::move(name), std::vector<int16_t>(static_cast<size_t>(seconds * kRate), 0), 1, kRate);
}

/// A 16-bit mono PCM WAV file of `seconds` of silence.
inline void WriteSilentWav(const std::filesystem::path& file, double seconds) {
    testing_support::WriteWav(file, 1, kRate, std::vector<int16_t>(static_cast<size_t>(seconds * kRate), 0));
}

// Runs for each fixture built, against one process-wide registry, so the registrations must bear
// being repeated.
inline void RegisterTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterAudioTypes(registry);
    engine::RegisterUiTypes(registry);
    RegisterFrameworkCoreTypes(registry);
    RegisterFrameworkJsonTypes(registry);
    RegisterFrameworkHapticsTypes(registry);
    RegisterFrameworkSceneTypes(registry);
    RegisterFrameworkBootTypes(registry);
    RegisterFrameworkDataTypes(registry);
    RegisterFrameworkPoolTypes(registry);
    RegisterFrameworkAudioTypes(registry);
}

class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() {
        RegisterTypes();
        engine::Log::SetConsoleEnabled(false);
        // The settings instance is static and would otherwise carry over from an earlier test.
        OrvaneSettings::SetInstance(nullptr);
        assets.Resource("EncryptedPrefsSettings",
                        R"({"type": "EncryptedPrefsSettings", "privateKey": "abcdefghij0123456789",
                            "salts": ["aaaaaaa1","aaaaaaa2","aaaaaaa3","aaaaaaa4","aaaaaaa5",
                                      "aaaaaaa6","aaaaaaa7","aaaaaaa8","aaaaaaa9","aaaaaaa0"]})");
    }
    ~AudioFixture() override {
        // The world goes first, so its components are torn down while the settings instance is
        // still set and the console still muted.
        world.reset();
        OrvaneSettings::SetInstance(nullptr);
        engine::Log::SetConsoleEnabled(true);
    }

    /// A new world with the managers; `saveFolder` keeps the saved values on disk.
    void Start(const std::filesystem::path& saveFolder = {}) {
        // The old managers must be gone before new ones are made: a manager that finds another
        // registered removes itself.
        world.reset();
        engine::WorldOptions options;
        options.assetRoot = assets.Root();
        world = std::make_unique<engine::World>(options);
        engine::AudioDevice::Install(*world, {.silent = true});
        // Opened before the managers are made, so values already in the folder are there when they
        // start.
        if (!saveFolder.empty()) world->AddSystem<engine::Preferences>().Store().Open(saveFolder);
        for (const char* manager : {"TimeManager", "DataManager", "AudioGroupManager", "AudioSettingsManager",
                                    "AudioStreamManager"})
            world->CreateObject(manager)->AddComponent(*engine::TypeRegistry::Global().Find(manager));
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world->RunFrame(kFrame);
    }

    // Dereferences the static instance unchecked, so a world with the managers must exist.
    IAudioGroupManager& Groups() const { return *AudioGroupManager::Instance(); }
    AudioSettingsLayer& Master() const {
        // An unchecked cast: it holds as long as the container's settings really are an
        // AudioSettingsLayer.
        return static_cast<AudioSettingsLayer&>(AudioSettingsManager::Instance()->Settings());
    }
    AudioSettingsLayer& LayerOf(IAudioSettingsContainer* container) const {
        return static_cast<AudioSettingsLayer&>(container->Settings());
    }
    static AudioStream& Of(const engine::Ref<IAudioStream>& stream) {
        // Throws std::bad_cast for a stream of another class, where the settings casts above would
        // go wrong silently.
        return dynamic_cast<AudioStream&>(*stream);
    }
    static engine::AudioSource& SourceOf(const engine::Ref<IAudioStream>& stream) {
        return *Of(stream).Source();
    }

    Pool& StreamPool() const { return *world->Find("Pool_AudioStreams")->GetComponent<Pool>(); }
    /// Pooled streams waiting in the pool.
    int Waiting() const {
        // A pooled stream that is handed out is active and one that is back is inactive, so the
        // inactive children are those waiting: with one of 10 playing, this gives 9.
        int waiting = 0;
        for (const engine::Transform* child : StreamPool().GetTransform().Children())
            waiting += child->GetGameObject().ActiveSelf() ? 0 : 1;
        return waiting;
    }
    // Counts playing streams too, since they stay children of the pool while in use.
    int PoolSize() const { return static_cast<int>(StreamPool().GetTransform().Children().size()); }

    testing_support::TempAssets assets;
    engine::LogCapture log;
    std::unique_ptr<engine::World> world;
};

}  // namespace framework::audio_test
