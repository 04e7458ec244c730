/*
 * Follows audio streams through their whole life: taken from the pool or set on a caller's source,
 * played, completed, reset, given back or destroyed. Most tests start sounds through
 * AudioStream::Play or a builder, step frames, then compare what the stream reports with the
 * pool's waiting count, its group and the listeners on the settings layers. Those listener counts
 * matter because a stream that leaves without unsubscribing would be called after its death. The
 * last tests load a menu scene and drive streams through a button and a music player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "framework/audio/AudioContainerExtensions.h"
#include "framework/audio/AudioStreamExtensions.h"
#include "framework/audio/MusicPlayer.h"
#include "tests/framework/audio/AudioFixture.h"

namespace framework::audio_test {
namespace {

namespace ext = AudioContainerExtensions;

// Starts the managers before each test. The short clip lasts 6 frames, so the 8 frames of
// PastTheEnd cover its end and the check that follows; the 300-frame clip outlasts the tests that
// need a sound still playing.
class StreamFixture : public AudioFixture {
protected:
    StreamFixture() { Start(); }
    /// Frames until the stream's sound has certainly ended (0.1 s clips).
    void PastTheEnd() { Frames(8); }
    /// A caller's own audio source on a new object.
    engine::AudioSource& OwnSource(const std::string& name = "Radio") {
        return *world->CreateObject(name)->AddComponent<engine::AudioSource>();
    }

    std::shared_ptr<engine::AudioClip> blip = Clip("Blip", 0.1);
    std::shared_ptr<engine::AudioClip> tune = Clip("Tune", 5.0);
};

TEST_F(StreamFixture, APooledStreamPlaysInDefaultAndReturnsTheFrameAfterItEnds) {
    EXPECT_EQ(PoolSize(), AudioStreamManager::PoolSize);
    EXPECT_EQ(Waiting(), 10);
    ext::SetVolume(AudioSettingsManager::Instance(), 0.5f);
    ext::SetVolume(Groups().DefaultGroup(), 0.8f);
    std::vector<std::string> events;
    engine::Ref<IAudioStream> stream =
        AudioStream::Play(blip, {.onComplete = [&] { events.push_back("done"); }});
    // Keeps the object itself at hand, because the stream's return shows in its active flag.
    engine::Ref<engine::GameObject> object = &Of(stream).GetGameObject();
    EXPECT_EQ(object->GetTransform().Parent(), &StreamPool().GetTransform());
    EXPECT_EQ(Waiting(), 9);
    EXPECT_EQ(stream->Group(), Groups().DefaultGroup());
    EXPECT_EQ(Groups().DefaultGroup()->GetStreamByClip(blip), stream);
    EXPECT_TRUE(SourceOf(stream).IsPlaying());
    // Master 0.5 times group 0.8 times the stream's own 1 gives 0.4.
    EXPECT_FLOAT_EQ(SourceOf(stream).Volume(), 0.4f);

    // The cap of 30 ends the loop even if the stream never returns. A 0.1 s clip needs 6 frames,
    // and the limits of 6 to 8 below leave room for the check that notices the end.
    int frames = 0;
    while (object->ActiveSelf() && frames < 30) {
        const bool wasPlaying = SourceOf(stream).IsPlaying();
        Frames(1);
        ++frames;
        if (wasPlaying) continue;
    }
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 8);
    EXPECT_EQ(events, (std::vector<std::string>{"done"}));
    EXPECT_EQ(Waiting(), 10);
    EXPECT_EQ(Groups().DefaultGroup()->GetStreamByClip(blip), nullptr)
        << "a returned stream leaves its group";
    // The handle is still valid here: a returned stream is deactivated, not destroyed, and reads
    // as reset.
    EXPECT_EQ(stream->Group(), nullptr);
    EXPECT_EQ(stream->Clip(), nullptr);
    PastTheEnd();
    EXPECT_EQ(events.size(), 1u) << "callbacks run once";
}

TEST_F(StreamFixture, ANullClipCompletesAtTheNextCheck) {
    bool done = false;
    engine::Ref<IAudioStream> stream = AudioStream::Play(nullptr, {.onComplete = [&] { done = true; }});
    EXPECT_FALSE(SourceOf(stream).IsPlaying());
    // Play itself must not run the callback, or it would fire before the caller has the returned
    // stream in hand.
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(Waiting(), 10);
}

TEST_F(StreamFixture, LoopingStreamsCompleteOnlyWhenStopped) {
    int done = 0;
    engine::Ref<IAudioStream> stream = AudioStream::Play(blip, {.loop = true, .onComplete = [&] { ++done; }});
    EXPECT_TRUE(stream->Loop());
    // One second, ten times the clip's length, so without looping it would have completed long
    // before.
    Frames(60);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(SourceOf(stream).IsPlaying());
    AudioStreamExtensions::Stop(stream);
    // No frame runs between Stop and this check, so the callback has run inside Stop.
    EXPECT_EQ(done, 1) << "at once";
    EXPECT_EQ(Waiting(), 10);
}

TEST_F(StreamFixture, AStreamStartedPausedNeverCompletesWhilePaused) {
    bool done = false;
    engine::Ref<IAudioStream> stream =
        AudioStream::Play(blip, {.pause = true, .onComplete = [&] { done = true; }});
    EXPECT_TRUE(SourceOf(stream).IsPaused());
    // Half a second, five times the clip's length; time that passes in pause must not count
    // towards the end.
    Frames(30);
    EXPECT_FALSE(done);
    EXPECT_EQ(SourceOf(stream).Time(), 0.0);
    ext::SetPause(stream, false);
    EXPECT_TRUE(SourceOf(stream).IsPlaying());
    PastTheEnd();
    EXPECT_TRUE(done);
}

TEST_F(StreamFixture, CompletionCallbacksSeeTheStreamAlreadyResetAndBackInThePool) {
    // Both start with values the callback should change. If it never ran, the id would still be
    // "unset" and the flag true, and the checks below would fail.
    std::optional<std::string> seenId = "unset";
    bool seenActive = true;
    // Declared before Play because the callback captures it by reference and reads it after the
    // assignment has been made.
    engine::Ref<IAudioStream> stream;
    stream = AudioStream::Play(blip, {.id = "blip", .onComplete = [&] {
                                          seenId = stream->ID();
                                          seenActive = Of(stream).GetGameObject().ActiveSelf();
                                      }});
    EXPECT_EQ(stream->ID(), "blip");
    EXPECT_EQ(Groups().GetStream("blip"), stream);
    PastTheEnd();
    EXPECT_EQ(seenId, std::nullopt);
    EXPECT_FALSE(seenActive);
}

TEST_F(StreamFixture, APlayInACompletionCallbackGetsTheSameStreamAndItStillReturns) {
    // The pool hands the stream that just came back out again; that new sound's callbacks must
    // survive the end of the first sound's completion run.
    std::vector<std::string> events;
    // Since a stream goes back to the pool before its callbacks run, the Play inside the callback
    // can be given the very stream that is completing.
    engine::Ref<IAudioStream> first = AudioStream::Play(
        blip, {.onComplete = [&] {
            events.push_back("first done");
            AudioStream::Play(blip, {.id = "second", .onComplete = [&] { events.push_back("second done"); }});
        }});
    PastTheEnd();
    ASSERT_EQ(events, (std::vector<std::string>{"first done"}));
    IAudioStream* second = Groups().GetStream("second");
    EXPECT_EQ(second, first) << "last returned, first handed out";
    EXPECT_EQ(Waiting(), 9);
    PastTheEnd();
    EXPECT_EQ(events, (std::vector<std::string>{"first done", "second done"}));
    EXPECT_EQ(Waiting(), 10);
    EXPECT_EQ(Groups().GetStream("second"), nullptr);
}

TEST_F(StreamFixture, CallbacksAddedWhileCompletingAreClearedWithTheRun) {
    // A caller's source keeps its stream out of the pool, so the same stream is still there
    // afterwards and a callback left on it could fire later. No new sound starts in the callback
    // here, which is why the late one is dropped instead of kept.
    engine::AudioSource& source = OwnSource();
    int late = 0;
    engine::Ref<IAudioStream> stream;
    stream = AudioStream::Play(blip, {.source = &source, .onComplete = [&] {
                                          AudioStreamExtensions::SetOnComplete(stream, [&] { ++late; });
                                      }});
    PastTheEnd();
    PastTheEnd();
    EXPECT_EQ(late, 0);
}

TEST_F(StreamFixture, HandlesToADestroyedSourceOrContainerReadEmpty) {
    // A source kept across frames and destroyed since: the sound takes a pooled stream.
    engine::Ref<engine::AudioSource> gone = &OwnSource();
    world->DestroyImmediate(&gone->GetGameObject());
    ASSERT_FALSE(gone);
    // The emptied handle counts as no source given, hence the pooled stream.
    engine::Ref<IAudioStream> played = AudioStream::Play(tune, {.source = gone});
    ASSERT_TRUE(played);
    EXPECT_EQ(Waiting(), 9) << "a pooled stream plays it";

    // A stream kept across frames and destroyed since: the container operations warn and act on
    // nothing.
    engine::Ref<IAudioStream> own = AudioStream::Play(tune, {.source = &OwnSource("Other")});
    world->DestroyImmediate(&dynamic_cast<AudioStream&>(*own).GetGameObject());
    // Clears earlier lines so the warning found below must come from the SetVolume call.
    log.Clear();
    EXPECT_EQ(ext::SetVolume(own, 0.5f), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Container not found."));
}

TEST_F(StreamFixture, StreamsOnACallersSourceStayAndKeepReacting) {
    engine::AudioSource& source = OwnSource();
    engine::Ref<IAudioStream> a = AudioStream::Play(tune, {.source = &source, .volume = 0.5f});
    engine::Ref<IAudioStream> b = AudioStream::Play(tune, {.source = &source});
    EXPECT_NE(a, b);
    EXPECT_EQ(source.GetGameObject().GetComponents<AudioStream>().size(), 2u);
    EXPECT_EQ(Waiting(), 10) << "no pooled stream was taken";
    // Both streams react to the master layer: the first writes 0.5 × 0.5 = 0.25, then the second
    // writes 0.5 × 1 = 0.5, which is what stays.
    ext::SetVolume(AudioSettingsManager::Instance(), 0.5f);
    std::vector<float> appliedBy;
    // Both streams drive the same source: the later one's handler writes last.
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    // Whichever stream changed last sets the source's volume: 0.5 × 0.2 = 0.1 here, then 0.5 × 0.6
    // = 0.3 for the other one.
    ext::SetVolume(b, 0.2f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.1f);
    ext::SetVolume(a, 0.6f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.3f);

    bool done = false;
    AudioStreamExtensions::SetOnComplete(a, [&] { done = true; });
    // Stopping completes the stream, but with no pool to go back to it is neither deactivated nor
    // taken out of its group.
    AudioStreamExtensions::Stop(a);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Of(a).IsAlive()) << "a stream without a pool stays on its object";
    EXPECT_EQ(a->Group(), Groups().DefaultGroup()) << "and in its group";
}

TEST_F(StreamFixture, MasterHandlersStayOnePerStreamAcrossPoolCycles) {
    // Every pooled stream and the saving of the master volume listen to the master layer.
    const int listeners = Master().OnVolumeChanged().Count();
    EXPECT_EQ(listeners, 10 + 1);
    // Each round takes a stream twice, once played and stopped and once through a builder dropped
    // unplayed. A handler added on the way out and not matched on the way back would raise the
    // count by up to 50.
    for (int i = 0; i < 25; ++i) {
        AudioStreamExtensions::Stop(AudioStream::Play(blip));
        AudioStream::GetBuilder().SetClip(blip);
    }
    EXPECT_EQ(Master().OnVolumeChanged().Count(), listeners);
    // A stream listens to its group just while it is in it, so with the pool full again nobody is
    // left here.
    EXPECT_EQ(LayerOf(Groups().DefaultGroup()).OnVolumeChanged().Count(), 0);
}

TEST_F(StreamFixture, ThePoolGrowsWhenEveryStreamPlays) {
    std::vector<engine::Ref<IAudioStream>> playing;
    // Two more than the pool starts with, so the last two have to be created on demand.
    for (int i = 0; i < 12; ++i)
        playing.push_back(AudioStream::Play(tune));
    EXPECT_EQ(PoolSize(), 12);
    EXPECT_EQ(Waiting(), 0);
    EXPECT_EQ(Groups().GetStreamsByClip(tune).size(), 12u);
    for (const engine::Ref<IAudioStream>& stream : playing)
        AudioStreamExtensions::Stop(stream);
    EXPECT_EQ(Waiting(), 12) << "grown streams stay in the pool";
    // The streams added by growth listen to the master layer just as the first ten do, even while
    // waiting.
    EXPECT_EQ(Master().OnVolumeChanged().Count(), 12 + 1);
}

TEST_F(StreamFixture, BuildersGiveUnplayedStreamsBack) {
    { AudioStream::GetBuilder().SetClip(blip); }
    EXPECT_EQ(Waiting(), 10) << "dropped without playing";

    // One kept over a frame is completed by the per-frame check and given back; when the
    // builder goes later, it must not take back what the pool has handed out since.
    std::optional<AudioStream::Builder> kept = AudioStream::GetBuilder();
    kept->SetClip(blip);
    Frames(1);
    EXPECT_EQ(Waiting(), 10);
    // The pool hands out the last returned stream first, so this is the one the old builder still
    // refers to; dropping that builder must leave it playing.
    engine::Ref<IAudioStream> other = AudioStream::Play(tune);
    kept.reset();
    EXPECT_TRUE(Of(other).GetGameObject().ActiveSelf());
    EXPECT_TRUE(SourceOf(other).IsPlaying());

    engine::AudioSource& source = OwnSource();
    // Clip and loop are set beforehand so that a reset of the source becomes visible.
    source.SetClip(tune);
    source.SetLoop(true);
    { AudioStream::GetBuilder(source); }
    EXPECT_EQ(source.Clip(), nullptr) << "the new stream was reset";
    EXPECT_FALSE(source.Loop());
    { AudioStream::Builder(source).SetClip(blip); }
    EXPECT_EQ(source.Clip(), blip) << "this constructor does not reset";
    EXPECT_EQ(source.GetGameObject().GetComponents<AudioStream>().size(), 2u) << "a caller's streams stay";
    // The one missing is `other`, which still plays; the streams on the caller's source never
    // counted.
    EXPECT_EQ(Waiting(), 9);
}

TEST_F(StreamFixture, TheBuilderNeedsAnAudioStream) {
    // Implements the interface without being an AudioStream, which is the one thing the builder
    // has to notice.
    struct Foreign : IAudioStream {
        AudioSettingsLayer layer;
        std::optional<std::string> id;
        const std::optional<std::string>& ID() const override { return id; }
        bool Loop() const override { return false; }
        std::shared_ptr<engine::AudioClip> Clip() const override { return nullptr; }
        IAudioGroup* Group() const override { return nullptr; }
        OverrideAudioSettingsFlag OverrideGroupFlags() const override {
            return OverrideAudioSettingsFlag::None;
        }
        IAudioSettingsLayer& Settings() override { return layer; }
    } foreign;
    // Braces are needed: with parentheses the statement would declare a variable named `foreign`
    // instead of passing the object to the constructor.
    EXPECT_THROW(AudioStream::Builder{foreign}, std::invalid_argument);
}

TEST_F(StreamFixture, ExtensionsRefuseMissingStreams) {
    IAudioStream* none = nullptr;
    EXPECT_EQ(AudioStreamExtensions::SetID(none, "x"), nullptr);
    EXPECT_EQ(AudioStreamExtensions::SetOnComplete(none, [] {}), nullptr);
    EXPECT_EQ(AudioStreamExtensions::SetOverrideGroupFlags(none, OverrideAudioSettingsFlag::Mute), nullptr);
    AudioStreamExtensions::Stop(none);
    // One warning for each of the four calls above; a missing stream is reported and ignored, not
    // thrown.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Stream not found."));

    engine::Ref<IAudioStream> stream = AudioStream::Play(tune);
    EXPECT_EQ(AudioStreamExtensions::SetID(stream, "tune"), stream);
    EXPECT_EQ(Groups().GetStream("tune"), stream);
}

TEST_F(StreamFixture, ADestroyedStreamLeavesItsGroup) {
    IAudioGroup* ambient = Groups().GetGroup("Ambient");
    // Counts the volume listeners on the group's layer, one for each stream in the group, which
    // shows whether a destroyed stream is still subscribed.
    const auto heardBy = [&] { return LayerOf(ambient).OnVolumeChanged().Count(); };

    // Destroyed while playing: its disable notice resets it, and the reset leaves the group.
    engine::AudioSource& radio = OwnSource();
    AudioStream::Play(tune, {.source = &radio, .group = ambient, .id = "wind"});
    ASSERT_EQ(heardBy(), 1);
    world->Destroy(&radio.GetGameObject());
    EXPECT_EQ(heardBy(), 0);
    EXPECT_EQ(ambient->GetStream("wind"), nullptr);

    // Destroyed while disabled: no disable notice comes, the destroy notice must do it. Inside
    // a frame the memory stays until the frame ends, and a group event in between must not
    // reach the dead stream.
    engine::AudioSource& horn = OwnSource("Horn");
    AudioStream& disabled = *AudioStream::CreateFromSource(horn);
    disabled.SetEnabled(false);
    disabled.SetGroup(ambient);
    disabled.SetID("horn");
    ASSERT_EQ(heardBy(), 1);
    // Starts at -1, a count that cannot occur, so the check for 0 also proves that the timer's
    // callback ran.
    int heardWhileDying = -1;
    // A delay of zero makes the call run during the next frame, so the object is destroyed in
    // mid-frame and the volume event is raised while its memory still exists.
    engine::Tweens(*world).DelayedCall(*world->CreateObject("Timer"), 0.f, [&] {
        world->DestroyImmediate(&horn.GetGameObject());
        heardWhileDying = heardBy();
        ext::SetVolume(ambient, 0.3f);
    });
    log.Clear();
    Frames(1);
    EXPECT_EQ(heardWhileDying, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(ambient->GetStream("horn"), nullptr);

    // On an inactive object a stream never wakes and gets no destroy notice at all.
    engine::GameObject* asleep = world->CreateObject("Asleep");
    asleep->SetActive(false);
    auto& quiet = *asleep->AddComponent<engine::AudioSource>();
    // The temporary builder is gone after this statement, but on a caller's source its stream
    // stays, still in the group it was given.
    AudioStream::GetBuilder(quiet).SetGroup(ambient).SetID("quiet");
    ASSERT_EQ(heardBy(), 1);
    world->DestroyImmediate(asleep);
    EXPECT_EQ(heardBy(), 0);
    EXPECT_EQ(ambient->GetStream("quiet"), nullptr);

    // The group's next events reach no destroyed stream; the master layer keeps only the pool's.
    ext::SetPause(ext::SetMute(ext::SetVolume(ambient, 0.5f), true), true);
    EXPECT_EQ(Master().OnVolumeChanged().Count(), 10 + 1);
}

TEST_F(StreamFixture, AHandleToADestroyedStreamReadsEmpty) {
    struct Case {
        const char* name;
        bool pooled;
        bool immediate;
    };
    for (const Case& c : {Case{"own source, destroyed at once", false, true},
                          Case{"own source, destroyed at the frame's end", false, false},
                          Case{"pooled, destroyed at once", true, true}}) {
        // A null source makes Play take a pooled stream.
        engine::AudioSource* source = c.pooled ? nullptr : &OwnSource();
        // Looping keeps the sound from completing by itself, so the handle can read empty only
        // because of the destruction.
        engine::Ref<IAudioStream> stream = AudioStream::Play(tune, {.source = source, .loop = true});
        ASSERT_TRUE(stream) << c.name;
        engine::GameObject& object = Of(stream).GetGameObject();
        if (c.immediate) {
            world->DestroyImmediate(&object);
        } else {
            // The deferred form takes effect at the end of a frame, so one has to run before the
            // handle is checked.
            world->Destroy(&object);
            Frames(1);
        }
        EXPECT_FALSE(stream) << c.name;
        log.Clear();
        AudioStreamExtensions::Stop(stream);
        AudioStreamExtensions::SetID(stream, "gone");
        AudioStreamExtensions::SetOnComplete(stream, [] {});
        EXPECT_FALSE(AudioStreamExtensions::SetOverrideGroupFlags(stream, OverrideAudioSettingsFlag::Volume));
        ext::SetVolume(stream, 0.5f);
        // Four stream calls and one container call, each giving one warning.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Stream not found.")) << c.name;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Container not found.")) << c.name;
        // Another frame runs the per-frame work once more with the stream gone.
        Frames(1);
    }
}

TEST_F(StreamFixture, ClonedStreamsKeepTheirStoredValuesOnly) {
    engine::AudioSource& source = OwnSource("Original");
    AudioStream& original = *AudioStream::CreateFromSource(source);
    original.SetID("engine");
    original.Settings().SetVolume(0.3f);
    original.Settings().SetMute(true);
    original.SetOverrideGroupFlags(OverrideAudioSettingsFlag::Volume | OverrideAudioSettingsFlag::Pause);
    original.SetGroup(Groups().GetGroup("Ambient"));
    original.SetOnComplete([] {});
    engine::GameObject* copy = world->Instantiate(source.GetGameObject());
    auto* clone = copy->GetComponent<AudioStream>();
    // The copy must drive its own source; a pointer copied as it stands would still lead to the
    // original's.
    EXPECT_EQ(clone->Source(), copy->GetComponent<engine::AudioSource>());
    EXPECT_EQ(clone->ID(), "engine");
    EXPECT_EQ(clone->Settings().Volume(), 0.3f);
    EXPECT_TRUE(clone->Settings().Mute());
    EXPECT_EQ(clone->OverrideGroupFlags(),
              OverrideAudioSettingsFlag::Volume | OverrideAudioSettingsFlag::Pause);
    // Being in a group is a live link with subscriptions, not a stored value, so the copy starts
    // outside any group.
    EXPECT_EQ(clone->Group(), nullptr);
}

// Loads a menu with a click button and a music player that name their clips. The sound files and
// the scene are written before the world starts, and the managers exist before the scene loads, as
// its components play through them. The click lasts 12 frames and the music 120.
class ClickFixture : public AudioFixture {
protected:
    ClickFixture() {
        WriteSilentWav(assets.Root() / "sounds" / "Click.wav", 0.2);
        WriteSilentWav(assets.Root() / "sounds" / "Music.wav", 2.0);
        assets.Scene("Menu", R"({"objects": [
            {"name": "Play", "components": [{"type": "Button"}, {"type": "AudioButton", "_clip": "Click"}]},
            {"name": "Soundtrack", "components": [{"type": "MusicPlayer", "_clip": "Music"}]}]})");
        Start();
        world->LoadScene("Menu");
    }
    engine::Button& Button() const { return *world->Find("Play")->GetComponent<engine::Button>(); }
    // Calls the button's handler directly, so no canvas, pointer position or frame is needed for a
    // click.
    void Click() { Button().OnPointerClick({}); }
    std::vector<IAudioStream*> Clicks() const {
        // The lookup gives an optional; value() throws if there is none, so a failed lookup is not
        // mistaken for an empty list.
        return Groups().DefaultGroup()->GetStreamsByClip("Click").value();
    }
};

TEST_F(ClickFixture, AButtonRestartsItsClickOnEveryClick) {
    Click();
    ASSERT_EQ(Clicks().size(), 1u);
    IAudioStream* first = Clicks()[0];
    // Three frames are 0.05 s of the 0.2 s click, so the second click comes while the first still
    // sounds.
    Frames(3);
    const double into = SourceOf(first).Time();
    EXPECT_GT(into, 0.0);
    Click();
    ASSERT_EQ(Clicks().size(), 1u) << "the first sound stopped and went back";
    // Stopping returns the stream to the pool before the new sound asks for one, and the last
    // returned is handed out first.
    EXPECT_EQ(Clicks()[0], first) << "the same pooled stream, from the start";
    EXPECT_EQ(SourceOf(first).Time(), 0.0);
    EXPECT_EQ(Waiting(), 8) << "one for the click, one for the menu's music";
    // Past the 12 frames of the click; the music keeps its stream, so 9 wait and not 10.
    Frames(20);
    EXPECT_TRUE(Clicks().empty());
    EXPECT_EQ(Waiting(), 9);
    Click();
    EXPECT_EQ(Clicks().size(), 1u) << "a click after the end plays again";
}

TEST_F(ClickFixture, TheMusicLoopsInTheMusicGroupUntilItsPlayerGoes) {
    auto* player = world->FindObjectOfType<MusicPlayer>();
    IAudioStream* music = player->Stream();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Group(), Groups().MusicGroup());
    EXPECT_TRUE(music->Loop());
    ext::SetVolume(Groups().MusicGroup(), 0.5f);
    EXPECT_FLOAT_EQ(SourceOf(music).Volume(), 0.5f);
    TimeManager::Instance()->SetIsPaused(true);
    // 150 frames are 2.5 s, more than the 2 s clip, so the music must have started over while the
    // game was paused.
    Frames(150);
    EXPECT_TRUE(SourceOf(music).IsPlaying()) << "past its length, and through the game's pause";
    TimeManager::Instance()->SetIsPaused(false);

    world->LoadScene("Menu");
    Frames(1);
    // Loading the menu again brings a new player with its own music, so two streams here would
    // mean that the old one had not stopped its own.
    EXPECT_EQ(Groups().MusicGroup()->GetStreamsByClip("Music")->size(), 1u)
        << "the old player's music stopped";
    EXPECT_EQ(Waiting(), 9);
}

}  // namespace
}  // namespace framework::audio_test
