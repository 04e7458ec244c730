#pragma once
// What the game's test fixtures share: every type registered as the program registers them, no
// settings record left over from an earlier test, quiet logs caught for checks, a scratch asset
// folder, scenes written by the test, and a world run frame by frame. Each fixture boots its own
// world with the program's systems (app::InstallStandardSystems).
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "app/Registration.h"
#include "app/StandardSystems.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "framework/core/OrvaneSettings.h"
#include "framework/data/DataManager.h"
#include "tests/support/TempAssets.h"

namespace testing_support {

class GameWorldFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        app::RegisterAllTypes();
        framework::OrvaneSettings::SetInstance(nullptr);
        engine::Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        world.reset();
        engine::Log::SetConsoleEnabled(true);
        framework::OrvaneSettings::SetInstance(nullptr);
    }

    /// Loads a scene made of the given object entries (comma-separated JSON objects).
    void Load(const std::string& objects) {
        assets.Scene("Test", "{\"objects\": [" + objects + "]}");
        world->LoadScene("Test");
    }
    void Frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i)
            world->RunFrame(seconds);
    }
    /// Runs frames until `seconds` of game time have passed.
    void RunFor(double seconds, double frame = kFrame) {
        Frames(static_cast<int>(std::lround(seconds / frame)), frame);
    }

    /// The boot's time and audio managers, in the boot's order: what a sound plays through.
    void AddAudioManagers() {
        for (const char* manager :
             {"TimeManager", "AudioGroupManager", "AudioSettingsManager", "AudioStreamManager"})
            world->CreateObject(manager)->AddComponent(*engine::TypeRegistry::Global().Find(manager));
    }
    /// Whether some source is playing the clip of that name now.
    bool Sounding(const std::string& clip) {
        for (engine::AudioSource* source : world->FindObjectsOfType<engine::AudioSource>(true))
            if (source->IsPlaying() && source->Clip() && source->Clip()->Name() == clip) return true;
        return false;
    }

    framework::DataContainer& Data() { return framework::DataManager::Instance()->DataContainer(); }
    engine::GameObject& Named(const std::string& name) {
        engine::GameObject* object = nullptr;
        world->ForEachObject([&](engine::GameObject& o) {
            if (o.Name() == name) object = &o;
            return object == nullptr;
        });
        if (!object) throw std::runtime_error("no object named " + name);
        return *object;
    }
    template <class T>
    T& Get(const std::string& name) {
        T* component = Named(name).GetComponent<T>();
        if (!component) throw std::runtime_error("no such component on " + name);
        return *component;
    }

    TempAssets assets;
    engine::LogCapture log;
    std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
