// Sources on the null device: the timeline of every operation, play-on-awake and activation,
// volume, mute and distance as the device applies them, and many sources at once.
#include <functional>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine::audio_test {
namespace {

using AudioSourceTest = AudioWorldTest;

// Drives audio sources through their public calls on a device without output and checks playing
// state, position and gain. Time moves only when a test runs frames, so state checked right after
// a call shows its immediate effect and state checked after a run shows the effect of elapsed
// time. The usual frame is 1/8 s, which a double holds exactly, so most positions can be compared
// without a tolerance. Longer sequences are written as step tables whose state carries over from
// one row to the next, while gain is read directly without running a frame.
TEST_F(AudioSourceTest, NullDeviceIsSilentButPresent) {
    AudioDevice& device = AudioDevice::Of(world);
    EXPECT_FALSE(device.HasOutput());
    EXPECT_EQ(device.OutputName(), "null");
    EXPECT_EQ(&AudioDevice::Of(world), &device);
    // Installing on a world that already has a device returns that device instead of replacing it.
    EXPECT_EQ(&AudioDevice::Install(world, {}), &device);
}

// One step of a timeline: an operation, then real time passing, then what the source reports.
struct Step {
    const char* what;
    // May be null, in which case the step just lets time pass.
    std::function<void(AudioSource&)> action;
    // Zero runs no frame, so the step checks what the action did by itself. Other values should be
    // multiples of 0.125, as whole frames are run.
    double runSeconds;
    bool playing;
    bool paused;
    double time;
};

// Runs the steps in order on one source, so each row starts from the state the previous one left.
// Time is advanced through a callback because this is a free function and the fixture's Run is a
// protected member.
void RunTimeline(AudioSource& source, const std::vector<Step>& steps,
                 const std::function<void(double)>& run) {
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.action) step.action(source);
        run(step.runSeconds);
        EXPECT_EQ(source.IsPlaying(), step.playing);
        EXPECT_EQ(source.IsPaused(), step.paused);
        EXPECT_DOUBLE_EQ(source.Time(), step.time);
    }
}

TEST_F(AudioSourceTest, HalfSecondClipPlaysPausesResumesAndEndsAfterHalfASecondOfPlay) {
    // Time under pause does not count: 0.25 s before the pause, then 0.125 s and 0.125 s after it,
    // make up the 0.5 s at which the clip ends and the position returns to 0.
    AudioSource& source = Source(Tone(0.5));
    auto play = [](AudioSource& s) { s.Play(); };
    auto pause = [](AudioSource& s) { s.Pause(); };
    auto unpause = [](AudioSource& s) { s.UnPause(); };
    RunTimeline(source,
                {
                    {"before play", nullptr, 0.25, false, false, 0.0},
                    {"play", play, 0.0, true, false, 0.0},
                    {"quarter second in", nullptr, 0.25, true, false, 0.25},
                    {"pause", pause, 0.0, false, true, 0.25},
                    {"pause holds the time", nullptr, 1.0, false, true, 0.25},
                    {"pause twice", pause, 0.0, false, true, 0.25},
                    {"un-pause", unpause, 0.125, true, false, 0.375},
                    {"un-pause while playing", unpause, 0.0, true, false, 0.375},
                    {"end of the clip", nullptr, 0.125, false, false, 0.0},
                    {"stays stopped", nullptr, 0.5, false, false, 0.0},
                },
                [this](double s) { Run(s); });
}

TEST_F(AudioSourceTest, StopRewindsAndNeitherPauseNorUnPauseRevivesAStoppedSource) {
    AudioSource& source = Source(Tone(0.5));
    // The clip is stopped halfway, so a stop that merely paused would show up as a time of 0.25 or
    // as a revival in the rows after it.
    RunTimeline(source,
                {
                    {"play", [](AudioSource& s) { s.Play(); }, 0.25, true, false, 0.25},
                    {"stop", [](AudioSource& s) { s.Stop(); }, 0.25, false, false, 0.0},
                    {"un-pause after stop", [](AudioSource& s) { s.UnPause(); }, 0.25, false, false, 0.0},
                    {"pause after stop", [](AudioSource& s) { s.Pause(); }, 0.25, false, false, 0.0},
                    {"play, pause, stop",
                     [](AudioSource& s) {
                         s.Play();
                         s.Pause();
                         s.Stop();
                     },
                     0.25, false, false, 0.0},
                },
                [this](double s) { Run(s); });
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingOrPausedClipFromTheStart) {
    AudioSource& source = Source(Tone(0.5));
    source.Play();
    Run(0.375);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
    Run(0.375);
    source.Pause();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
    // Had either restart kept the old position, 0.375 + 0.375 would have passed the 0.5 s end and
    // the source would be silent here.
    Run(0.375);
    EXPECT_TRUE(source.IsPlaying()) << "a restart plays the whole clip again";
    Run(0.125);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingClipNeverEndsUntilTheLoopIsTurnedOff) {
    AudioSource& source = Source(Tone(0.5));
    source.SetLoop(true);
    source.Play();
    // 10.125 s is twenty passes of 0.5 s plus one frame, so the position within the pass is 0.125.
    Run(10.125);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.125);
    // Takes effect in the middle of a pass: from 0.125 the source goes on to 0.375, still playing,
    // and ends when the next frame reaches 0.5.
    source.SetLoop(false);
    Run(0.25);
    EXPECT_TRUE(source.IsPlaying()) << "the current pass plays out";
    Run(0.125);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, TimeSetWhileStoppedIsWhereTheNextPlayStartsAndSeeksOtherwise) {
    AudioSource& source = Source(Tone(0.5));
    source.SetTime(0.25);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    EXPECT_DOUBLE_EQ(source.Time(), 0.25);
    Run(0.125);
    // Playback is at 0.375 here. Without the seek the next 0.25 s would run past the end; with it
    // the position comes back to 0.375.
    source.SetTime(0.125);  // seek back while playing
    Run(0.25);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.375);
    source.Pause();
    // Seeking moves the position but leaves the source paused.
    source.SetTime(0.0);
    EXPECT_TRUE(source.IsPaused());
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);

    // The source is still paused, so the values read back are the clamped ones, with no time
    // added: 7.0 becomes the clip's length and -1.0 becomes 0.
    source.SetTime(7.0);
    EXPECT_DOUBLE_EQ(source.Time(), 0.5) << "kept within the clip";
    source.SetTime(-1.0);
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
    // The exact end is a valid position. The source ends when a frame runs, not when the time is
    // set.
    source.SetTime(0.5);
    source.UnPause();
    Run(0.125);
    EXPECT_FALSE(source.IsPlaying()) << "at the very end the clip is over at the next frame";
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSourceButSettingTheSameOneDoesNot) {
    auto clip = Tone(0.5);
    AudioSource& source = Source(clip);
    source.Play();
    Run(0.125);
    // The same clip object is given again, which must leave both playback and position untouched.
    source.SetClip(clip);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.125);
    source.SetClip(Tone(1.0));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
    source.SetClip(nullptr);
    EXPECT_EQ(source.Clip(), nullptr);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAClipWithAnEmptyClipOrWhileDisabled) {
    AudioSource& none = Source(nullptr, "No clip");
    none.Play();
    EXPECT_FALSE(none.IsPlaying());

    AudioSource& empty = Source(std::make_shared<AudioClip>("Empty", std::vector<int16_t>{}, 1, kRate));
    empty.Play();
    EXPECT_FALSE(empty.IsPlaying());
    // A frame passes to show that the request is not held back and started later.
    Run(0.125);
    EXPECT_FALSE(empty.IsPlaying());

    AudioSource& disabled = Source(Tone(0.5), "Disabled");
    // Disabled after the clip is set, so being disabled is the one thing that keeps this source
    // from playing.
    disabled.SetEnabled(false);
    LogCapture log;
    disabled.Play();
    EXPECT_FALSE(disabled.IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on \"Disabled\" is disabled and cannot play"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnActivationAndDeactivationStops) {
    GameObject* object = world.CreateObject("Ambience");
    // Deactivated before the source is added, so play-on-awake cannot fire before there is a clip.
    // The object is made by hand because Source() would switch play-on-awake off, and here its
    // default, on, is needed.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->SetClip(Tone(1.0));
    EXPECT_FALSE(source->IsPlaying());

    object->SetActive(true);
    // Activation starts the sound at once, with no frame in between.
    EXPECT_TRUE(source->IsPlaying());
    Run(0.5);
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0);
    Run(0.5);
    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->Time(), 0.0) << "a re-activated source starts from the beginning";

    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    // Enabling the component would start it just as activation does, so play-on-awake is turned
    // off first to show that enabling alone does not resume the sound.
    source->SetPlayOnAwake(false);
    source->SetEnabled(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, CloneCopiesSettingsButNotPlayback) {
    auto clip = Tone(1.0);
    AudioSource& original = Source(clip);
    original.SetVolume(0.25f);
    original.SetLoop(true);
    original.SetSpatialBlend(1.f);
    original.SetMinDistance(2.f);
    original.SetMaxDistance(40.f);
    original.Play();
    Run(0.5);

    // The original is halfway through its clip at this point, so a copied position or playing
    // state would be visible. The copy has play-on-awake off, as Source() set it on the original,
    // and so does not start by itself.
    auto* copy = world.Instantiate(original.GetGameObject())->GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Clip(), clip);
    EXPECT_FLOAT_EQ(copy->Volume(), 0.25f);
    EXPECT_TRUE(copy->Loop());
    EXPECT_FALSE(copy->PlayOnAwake());
    EXPECT_FLOAT_EQ(copy->SpatialBlend(), 1.f);
    EXPECT_FLOAT_EQ(copy->MinDistance(), 2.f);
    EXPECT_FLOAT_EQ(copy->MaxDistance(), 40.f);
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_DOUBLE_EQ(copy->Time(), 0.0);
}

TEST_F(AudioSourceTest, TimeFollowsRealTimeNotGameTime) {
    AudioSource& source = Source(Tone(1.0));
    source.Play();
    // Game time stands still from here, so the 0.5 s measured below can come only from the real
    // length of the frames.
    world.GetTime().SetTimeScale(0.f);
    Run(0.5);
    EXPECT_DOUBLE_EQ(source.Time(), 0.5) << "a paused game does not hold the sound";
    world.GetTime().SetTimeScale(1.f);
    // Half a second is left of the clip. One frame of 0.75 s ends it only if the source receives
    // the whole frame time, not the capped value.
    world.RunFrame(0.75);  // longer than the game's frame-time cap
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheOutputGain) {
    AudioSource& source = Source(Tone(0.5));
    struct Case {
        float volume;
        bool mute;
        float gain;
    };
    // Volumes outside 0 to 1 are clamped in the gain: 1.7 gives 1 and -0.2 gives 0. No frame runs
    // and nothing plays, so the gain must follow the settings directly.
    for (const Case& c : {Case{0.3f, false, 0.3f}, Case{0.3f, true, 0.f}, Case{1.f, false, 1.f},
                          Case{1.7f, false, 1.f}, Case{-0.2f, false, 0.f}, Case{0.f, false, 0.f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " mute " << c.mute);
        source.SetVolume(c.volume);
        source.SetMute(c.mute);
        EXPECT_FLOAT_EQ(source.OutputGain(), c.gain);
    }
    source.SetMute(false);
    source.SetVolume(0.6f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f);
    EXPECT_FLOAT_EQ(source.OutputGain(), 0.6f) << "unmuting restores the volume";
}

TEST_F(AudioSourceTest, SpatialBlendAttenuatesByDistanceFromTheListener) {
    GameObject* camera = world.CreateObject("Main Camera");
    camera->AddComponent<AudioListener>();
    // Away from the origin, so that distance measured from the listener differs from distance
    // measured from the origin.
    camera->GetTransform().SetPosition({10.f, 0.f, 0.f});
    AudioSource& source = Source(Tone(0.5));
    source.SetVolume(0.8f);
    source.SetMinDistance(1.f);
    source.SetMaxDistance(10.f);
    struct Case {
        float blend;
        float distance;
        float gain;
    };
    // The expected gain is volume * (1 - blend + blend * min / d), with d the distance kept
    // between min and max. At blend 1 and distance 4 that is 0.8 / 4 = 0.2; at 200 the distance
    // counts as 10, giving 0.08; at blend 0.5 and distance 4 it is 0.8 * (0.5 + 0.125) = 0.5.
    for (const Case& c :
         {Case{1.f, 0.5f, 0.8f}, Case{1.f, 1.f, 0.8f}, Case{1.f, 4.f, 0.2f}, Case{1.f, 10.f, 0.08f},
          Case{1.f, 200.f, 0.08f}, Case{0.5f, 4.f, 0.5f}, Case{0.f, 200.f, 0.8f}}) {
        SCOPED_TRACE(testing::Message() << "blend " << c.blend << " distance " << c.distance);
        source.SetSpatialBlend(c.blend);
        source.GetTransform().SetPosition({10.f, 0.f, c.distance});
        EXPECT_NEAR(source.OutputGain(), c.gain, 1e-5f);
    }

    source.SetSpatialBlend(1.f);
    source.GetTransform().SetPosition({10.f, 0.f, 4.f});
    // The listener moves to 1 unit from the source, which is the minimum distance, so the full
    // volume of 0.8 returns although the source stayed in place.
    camera->GetTransform().SetPosition({10.f, 0.f, 3.f});
    EXPECT_NEAR(source.OutputGain(), 0.8f, 1e-5f) << "the gain follows the listener";
    camera->SetActive(false);
    // 5 units from the origin gives 0.8 / 5 = 0.16. The inactive camera is more than 10 units away
    // and would give 0.08, so the two cannot be confused.
    source.GetTransform().SetPosition({0.f, 0.f, 5.f});
    EXPECT_NEAR(source.OutputGain(), 0.16f, 1e-5f) << "without a listener the world's origin hears";
}

TEST_F(AudioSourceTest, FortySourcesKeepTimeIndependently) {
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        // Lengths from 0.25 s to about 5.1 s; every other source loops.
        AudioSource& source = Source(Tone(0.25 + 0.125 * i), "Speaker " + std::to_string(i));
        source.SetLoop(i % 2 == 1);
        source.Play();
        // The world owns the sources; these pointers stay usable until the object they belong to
        // is destroyed.
        sources.push_back(&source);
    }
    Run(2.0);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // Read from the clip because tones are rounded to whole samples: 0.375 s is 16537.5
        // samples, rounded up to 16538, so the real length is slightly more and the position in a
        // loop depends on it.
        const double length = sources[i]->Clip()->Length();
        const bool loops = i % 2 == 1;
        EXPECT_EQ(sources[i]->IsPlaying(), loops || length > 2.0);
        // A looping source shows the remainder of 2 s within its own length. A source that does
        // not loop shows 2 s if still playing and 0 if it has ended, including number 14, whose
        // clip is exactly 2 s long.
        const double expected = loops ? std::fmod(2.0, length) : (length > 2.0 ? 2.0 : 0.0);
        EXPECT_NEAR(sources[i]->Time(), expected, 1e-9);
    }
    // Number 39 loops and is still playing when its object goes. Number 38 has a 5 s clip, so it
    // is still running and must move on by exactly one frame.
    world.DestroyImmediate(&sources[39]->GetGameObject());
    Run(0.125);
    EXPECT_NEAR(sources[38]->Time(), 2.125, 1e-9) << "the others go on when one is destroyed";
}

}  // namespace
}  // namespace engine::audio_test
