/*
 * Boots a world from a scene holding just an Initializer and checks that the audio managers and
 * their stream pool come up, persist and refuse duplicates. It fills `world` itself instead of
 * calling Start, which would add the managers by hand and leave the boot untested.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "framework/scenes/SceneManager.h"
#include "tests/framework/audio/AudioFixture.h"

namespace framework::audio_test {
namespace {

TEST_F(AudioFixture, TheBootMakesTheAudioManagersByName) {
    assets.Scene("InitScene", R"({"objects": [{"name": "Boot", "components": [{"type": "Initializer"}]}]})");
    assets.Scene("Game", R"({"objects": []})");
    // Names an empty scene to go to after the boot and switches off the optional managers that
    // have no part here.
    assets.Resource("OrvaneSettings",
                    R"({"type": "OrvaneSettings", "sceneManagement": {"firstSceneToLoad": "Game"},
        "optionalManagers": {"inputManagerEnabled": false, "monoHelpersEnabled": false, "tapticEnabled": false}})");
    engine::WorldOptions options;
    options.assetRoot = assets.Root();
    world = std::make_unique<engine::World>(options);
    world->LoadScene("InitScene");
    for (const char* name : {"AudioGroupManager", "AudioSettingsManager", "AudioStreamManager"}) {
        engine::GameObject* object = world->Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(object->IsPersistent()) << name;
    }
    EXPECT_NE(AudioGroupManager::Instance(), nullptr);
    EXPECT_NE(AudioSettingsManager::Instance(), nullptr);
    EXPECT_NE(AudioStreamManager::Instance(), nullptr);
    EXPECT_EQ(PoolSize(), 10);
    EXPECT_TRUE(world->Find("AudioStream_Prefab")->IsPersistent());
    EXPECT_TRUE(world->Find("Pool_AudioStreams")->IsPersistent());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // The template stays as made: flat, never attenuated, never played.
    auto* templateSource = world->Find("AudioStream_Prefab")->GetComponent<engine::AudioSource>();
    EXPECT_EQ(templateSource->SpatialBlend(), 0.f);
    EXPECT_EQ(templateSource->MaxDistance(), std::numeric_limits<float>::max());
    // lowest() is the most negative float; min() would be the smallest positive one.
    EXPECT_EQ(templateSource->MinDistance(), std::numeric_limits<float>::lowest());
    EXPECT_EQ(StreamPool().Template(), world->Find("AudioStream_Prefab"));

    // A second set removes itself and leaves the first registered.
    IAudioGroupManager* groups = AudioGroupManager::Instance();
    IAudioStreamManager* streams = AudioStreamManager::Instance();
    for (const char* name : {"AudioGroupManager", "AudioSettingsManager", "AudioStreamManager"}) {
        // Held through a Ref because the object destroys itself during AddComponent; the handle
        // then reads empty, where a raw pointer would dangle.
        engine::Ref<engine::GameObject> extra = world->CreateObject(std::string(name) + "2");
        extra->AddComponent(*engine::TypeRegistry::Global().Find(name));
        EXPECT_FALSE(extra) << name;
    }
    EXPECT_EQ(AudioGroupManager::Instance(), groups);
    EXPECT_EQ(AudioStreamManager::Instance(), streams);
    EXPECT_EQ(PoolSize(), 10);
    // PoolSize looks at the pool found by name, so this count is what shows that the extra stream
    // manager left no second pool.
    EXPECT_EQ(world->FindObjectsOfType<Pool>().size(), 1u);
}

}  // namespace
}  // namespace framework::audio_test
