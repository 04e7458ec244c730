/*
 * Pins down how volume, mute and pause settings behave, first on a bare layer and then through the
 * container operations used on groups, streams and the master. A write is stored in a layer and
 * then announced to its handlers; the tests record those announcements and compare them with what
 * the layer reads back. Tweens change the volume the same way, frame by frame, so their tests give
 * the layer a world and run it. The last tests follow the volumes into the preference store and
 * across a restart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/audio/AudioContainerExtensions.h"
#include "tests/framework/audio/AudioFixture.h"

namespace framework::audio_test {
namespace {

namespace ext = AudioContainerExtensions;

/// Everything a layer announces, in order.
struct Announcements {
    // The handlers capture this and are not removed here, so a recorder must stay where it was
    // built and the layer must not announce after it is gone.
    explicit Announcements(IAudioSettingsLayer& layer) {
        layer.OnVolumeChanged().Add([this](float v) { volumes.push_back(v); });
        layer.OnMute().Add([this](bool m) { mutes.push_back(m); });
        layer.OnPause().Add([this](bool p) { pauses.push_back(p); });
    }
    std::vector<float> volumes;
    std::vector<bool> mutes;
    std::vector<bool> pauses;
};

TEST(AudioSettingsLayer, VolumeIsAnnouncedOnEveryWriteFlagsOnlyOnChange) {
    AudioSettingsLayer layer;
    float seen = -1.f;
    // Reads the layer instead of the argument: an announcement sent before the store would leave
    // the old volume in seen.
    layer.OnVolumeChanged().Add([&](float) { seen = layer.Volume(); });
    Announcements heard(layer);
    layer.SetVolume(0.5f);
    EXPECT_EQ(seen, 0.5f) << "stored before it is announced";
    layer.SetVolume(0.5f);
    layer.SetVolume(1.7f);
    EXPECT_EQ(layer.Volume(), 1.7f) << "not clamped";
    // Both flags start false, so only the first SetMute(true) and the first SetPause(true) are
    // changes; SetPause(false) on the fresh layer is silent.
    layer.SetMute(true);
    layer.SetMute(true);
    layer.SetPause(false);
    layer.SetPause(true);
    layer.SetPause(true);
    EXPECT_EQ(heard.volumes, (std::vector<float>{0.5f, 0.5f, 1.7f}));
    EXPECT_EQ(heard.mutes, (std::vector<bool>{true}));
    EXPECT_EQ(heard.pauses, (std::vector<bool>{true}));

    layer.Reset();
    EXPECT_EQ(heard.volumes.back(), 1.f);
    EXPECT_EQ(heard.mutes, (std::vector<bool>{true, false}));
    EXPECT_EQ(heard.pauses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(layer.Mute() || layer.Pause());

    // On an untouched layer a reset still announces volume 1, though nothing changes, while the
    // flags are already false and stay silent.
    AudioSettingsLayer fresh;
    Announcements freshHeard(fresh);
    fresh.Reset();
    EXPECT_EQ(freshHeard.volumes, (std::vector<float>{1.f}));
    EXPECT_TRUE(freshHeard.mutes.empty() && freshHeard.pauses.empty());
}

// Members are built in this order and destroyed in reverse: the recorder needs the layer, and the
// layer holds a pointer to the world, which therefore has to go last.
class LayerTweenFixture : public ::testing::Test {
protected:
    LayerTweenFixture() { layer.SetWorld(&world); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            world.RunFrame(kFrame);
    }
    engine::World world;
    AudioSettingsLayer layer;
    Announcements heard{layer};
};

TEST_F(LayerTweenFixture, TweenAnnouncesEveryStepAndEndsOnItsValue) {
    layer.SetVolume(1.f);
    heard.volumes.clear();
    engine::TweenHandle tween = layer.TweenVolume(0.f, 0.1f);
    EXPECT_TRUE(tween.IsActive());
    Frames(10);
    ASSERT_GE(heard.volumes.size(), 5u);
    // Sorted from back to front means never rising from front to back; equal neighbours are
    // allowed.
    EXPECT_TRUE(std::is_sorted(heard.volumes.rbegin(), heard.volumes.rend())) << "falls step by step";
    EXPECT_EQ(heard.volumes.back(), 0.f);
    EXPECT_EQ(layer.Volume(), 0.f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(LayerTweenFixture, WritesAndNewTweensStopTheRunningOne) {
    engine::TweenHandle first = layer.TweenVolume(0.f, 1.f);
    Frames(2);
    layer.SetVolume(0.7f);
    EXPECT_FALSE(first.IsActive());
    Frames(5);
    EXPECT_EQ(layer.Volume(), 0.7f) << "the written value stays";

    first = layer.TweenVolume(0.f, 1.f);
    Frames(2);
    // The first tween falls and this one rises, so a single step from a surviving first tween
    // would break the ascending order checked below.
    layer.TweenVolume(2.f, 1.f);
    EXPECT_FALSE(first.IsActive());
    heard.volumes.clear();
    Frames(3);
    ASSERT_FALSE(heard.volumes.empty());
    EXPECT_TRUE(std::is_sorted(heard.volumes.begin(), heard.volumes.end()))
        << "only the second tween's values";

    layer.StopTween();
    const float held = layer.Volume();
    heard.volumes.clear();
    Frames(3);
    EXPECT_TRUE(heard.volumes.empty());
    EXPECT_EQ(layer.Volume(), held);

    // A tween left running towards 0 would pull the volume below 1 within the three frames after
    // the reset.
    layer.TweenVolume(0.f, 1.f);
    Frames(1);
    layer.Reset();
    Frames(3);
    EXPECT_EQ(layer.Volume(), 1.f) << "a reset stops the tween";
}

class ContainerFixture : public AudioFixture {
protected:
    ContainerFixture() { Start(); }
};

TEST_F(ContainerFixture, OperationsChainOnAnyContainerAndRefuseNull) {
    IAudioGroup* music = Groups().MusicGroup();
    EXPECT_EQ(ext::SetPause(ext::SetMute(ext::SetVolume(music, 0.25f), true), true), music);
    EXPECT_EQ(LayerOf(music).Volume(), 0.25f);
    EXPECT_TRUE(LayerOf(music).Mute() && LayerOf(music).Pause());

    bool completed = false;
    ext::TweenVolume(AudioSettingsManager::Instance(), 0.5f, 0.05f,
                     [&](engine::TweenHandle& tween) { tween.OnComplete([&] { completed = true; }); });
    Frames(5);
    EXPECT_TRUE(completed) << "the caller's action got the tween's handle";
    EXPECT_EQ(Master().Volume(), 0.5f);
    ext::TweenVolume(music, 1.f, 1.f);
    Frames(2);
    ext::StopTween(music);
    const float held = LayerOf(music).Volume();
    Frames(2);
    EXPECT_EQ(LayerOf(music).Volume(), held);

    // Cleared so that the count of 5 covers just the null calls below: volume, mute, pause, tween
    // and stop warn once each, and the tween's action is not called.
    log.Clear();
    IAudioGroup* none = nullptr;
    bool acted = false;
    EXPECT_EQ(ext::SetVolume(none, 0.5f), nullptr);
    ext::SetMute(none, true);
    ext::SetPause(none, true);
    ext::TweenVolume(none, 0.f, 1.f, [&](engine::TweenHandle&) { acted = true; });
    ext::StopTween(none);
    EXPECT_FALSE(acted);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Container not found."));
}

TEST_F(ContainerFixture, MasterAndMusicVolumesAreSavedOnEveryChangeOthersNever) {
    engine::PreferenceStore& store = engine::Preferences::Of(*world);
    EXPECT_EQ(Master().Volume(), 1.f);
    EXPECT_EQ(LayerOf(Groups().MusicGroup()).Volume(), 1.f);
    EXPECT_FALSE(store.HasKey("MasterVolume")) << "loading writes nothing back";
    EXPECT_FALSE(store.HasKey("MusicVolume"));

    ext::SetVolume(Groups().DefaultGroup(), 0.4f);
    engine::Ref<IAudioStream> stream = AudioStream::Play(Clip("Shot", 1.0), {.volume = 0.3f});
    ext::SetVolume(stream, 0.2f);
    ext::SetVolume(Groups().GetGroup("Ambient"), 0.1f);
    EXPECT_FALSE(store.HasKey("MasterVolume") || store.HasKey("MusicVolume"));

    ext::SetVolume(AudioSettingsManager::Instance(), 0.3f);
    // The fallback of -1 is no volume the test sets, so a missing key cannot pass for a saved
    // value.
    EXPECT_FLOAT_EQ(store.GetFloat("MasterVolume", -1.f), 0.3f);
    ext::TweenVolume(Groups().MusicGroup(), 0.f, 1.f);
    // Three frames into a one-second tween the volume lies strictly between 1 and 0, so saving
    // only at the tween's end would fail the comparison with midway.
    Frames(3);
    const float midway = LayerOf(Groups().MusicGroup()).Volume();
    EXPECT_GT(midway, 0.f);
    EXPECT_LT(midway, 1.f);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume", -1.f), midway) << "every tween step is saved";
    EXPECT_FLOAT_EQ(DataManager::Instance()->DataContainer().MusicVolume(), midway);
}

TEST_F(ContainerFixture, SavedVolumesComeBackAfterARestart) {
    // Both starts share this root, which is how the second one finds the volumes the first one
    // stored; the default group was not touched and reads 1.
    testing_support::TempAssets save;
    Start(save.Root());
    ext::SetVolume(AudioSettingsManager::Instance(), 0.3f);
    ext::SetVolume(Groups().MusicGroup(), 0.6f);
    Frames(1);
    Start(save.Root());
    EXPECT_FLOAT_EQ(Master().Volume(), 0.3f);
    EXPECT_FLOAT_EQ(LayerOf(Groups().MusicGroup()).Volume(), 0.6f);
    EXPECT_EQ(LayerOf(Groups().DefaultGroup()).Volume(), 1.f);
}

}  // namespace
}  // namespace framework::audio_test
