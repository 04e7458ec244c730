/*
 * Checks how stream, group and master settings combine on an audio source, and how groups and
 * their streams are found. Streams are started through AudioStream::Play, settings are changed
 * through the container extensions, the layers or the time manager, and the effect is read from
 * the engine source behind the stream. Most checks follow a change without a frame in between,
 * because settings have to reach the source at once. Frames are run where playback itself has to
 * move on or stand still.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/audio/AudioContainerExtensions.h"
#include "framework/core/TimeManager.h"
#include "tests/framework/audio/AudioFixture.h"

namespace framework::audio_test {
namespace {

namespace ext = AudioContainerExtensions;
using Flag = OverrideAudioSettingsFlag;

class GroupFixture : public AudioFixture {
protected:
    // Starts the world for each test, so groups and shared settings begin fresh.
    GroupFixture() { Start(); }
    // Five seconds is longer than the time any test here runs, and the streams that play it loop
    // as well.
    std::shared_ptr<engine::AudioClip> shot = Clip("Shot", 5.0);
    std::shared_ptr<engine::AudioClip> theme = Clip("Theme", 5.0);
};

/// One row: the three layers and the stream's override flags, and what reaches the source.
struct LayerCase {
    const char* name;
    float stream, group, master;
    // Drops the group's part of the named settings. The stream's own values and the master's still
    // count.
    Flag flags;
    bool streamMute, groupMute, masterMute;
    bool streamPause, groupPause, masterPause;
    float volume;
    bool mute, paused;
};

TEST_F(GroupFixture, LayersCombineOnTheSourceWithOverrides) {
    // Expected volumes are products: 0.8 * 0.5 * 0.5 = 0.2, and 0.8 * 0.5 = 0.4 once the group is
    // ignored. In the third row 0.5 * 2 * 0.5 = 0.5, where clamping the group to 1 would give
    // 0.25. Mute and pause hold if one layer that counts has them set, and a mute leaves the
    // volume as it is.
    const LayerCase cases[] = {
        {"all layers multiply", 0.8f, 0.5f, 0.5f, Flag::None, 0, 0, 0, 0, 0, 0, 0.2f, false, false},
        {"group volume ignored", 0.8f, 0.5f, 0.5f, Flag::Volume, 0, 0, 0, 0, 0, 0, 0.4f, false, false},
        {"no clamping between layers", 0.5f, 2.f, 0.5f, Flag::None, 0, 0, 0, 0, 0, 0, 0.5f, false, false},
        {"stream mute", 1, 1, 1, Flag::None, 1, 0, 0, 0, 0, 0, 1.f, true, false},
        {"group mute", 1, 1, 1, Flag::None, 0, 1, 0, 0, 0, 0, 1.f, true, false},
        {"group mute ignored", 1, 1, 1, Flag::Mute, 0, 1, 0, 0, 0, 0, 1.f, false, false},
        {"master mute beats every flag", 1, 1, 1, Flag::Volume | Flag::Mute | Flag::Pause, 0, 0, 1, 0, 0, 0,
         1.f, true, false},
        {"stream pause", 1, 1, 1, Flag::None, 0, 0, 0, 1, 0, 0, 1.f, false, true},
        {"group pause", 1, 1, 1, Flag::None, 0, 0, 0, 0, 1, 0, 1.f, false, true},
        {"group pause ignored", 0.5f, 0.5f, 1, Flag::Pause, 0, 0, 0, 0, 1, 0, 0.25f, false, false},
        {"master pause beats the flag", 1, 1, 1, Flag::Pause, 0, 0, 0, 0, 0, 1, 1.f, false, true},
    };
    IAudioGroup* group = Groups().GetGroup("Ambient");
    IAudioSettingsManager* master = AudioSettingsManager::Instance();
    // Writes the case's values to the group and the master, or the neutral ones (volume 1, not
    // muted, not paused) when `on` is false. The extensions return the container they were given,
    // so the calls nest and run from the inside out: volume, mute, pause.
    auto setShared = [&](const LayerCase& c, bool on) {
        ext::SetPause(ext::SetMute(ext::SetVolume(group, on ? c.group : 1.f), on && c.groupMute),
                      on && c.groupPause);
        ext::SetPause(ext::SetMute(ext::SetVolume(master, on ? c.master : 1.f), on && c.masterMute),
                      on && c.masterPause);
    };
    auto expectOn = [&](const engine::Ref<IAudioStream>& stream, const LayerCase& c, const char* path) {
        const engine::AudioSource& source = SourceOf(stream);
        EXPECT_FLOAT_EQ(source.Volume(), c.volume) << c.name << path;
        EXPECT_EQ(source.Mute(), c.mute) << c.name << path;
        EXPECT_EQ(source.IsPaused(), c.paused) << c.name << path;
        // Playing is the opposite of paused here because the streams loop and so do not end by
        // themselves.
        EXPECT_EQ(source.IsPlaying(), !c.paused) << c.name << path;
    };
    for (const LayerCase& c : cases) {
        // Layers set before the stream plays: applied when it starts.
        setShared(c, true);
        engine::Ref<IAudioStream> before = AudioStream::Play(shot, {.volume = c.stream,
                                                                    .group = group,
                                                                    .loop = true,
                                                                    .mute = c.streamMute,
                                                                    .pause = c.streamPause,
                                                                    .overrideGroupFlags = c.flags});
        expectOn(before, c, " (set before playing)");
        Of(before).Stop();
        // Layers changed while it plays: applied through their events.
        setShared(c, false);
        engine::Ref<IAudioStream> during =
            AudioStream::Play(shot, {.group = group, .loop = true, .overrideGroupFlags = c.flags});
        // The stream's own layer is set before the shared ones, so the result also has to hold
        // when the group and master change last.
        ext::SetPause(ext::SetMute(ext::SetVolume(during, c.stream), c.streamMute), c.streamPause);
        setShared(c, true);
        expectOn(during, c, " (changed while playing)");
        Of(during).Stop();
        setShared(c, false);
    }
}

TEST_F(GroupFixture, OverrideFlagsApplyAtOnce) {
    IAudioGroup* group = Groups().GetGroup("Ambient");
    ext::SetVolume(group, 0.5f);
    ext::SetVolume(AudioSettingsManager::Instance(), 0.5f);
    engine::Ref<IAudioStream> stream =
        AudioStream::Play(shot, {.volume = 0.8f, .group = group, .loop = true});
    EXPECT_FLOAT_EQ(SourceOf(stream).Volume(), 0.2f);
    Of(stream).SetOverrideGroupFlags(Flag::Volume);
    // The group's 0.5 drops out without a frame or a new play: 0.8 * 0.5 * 0.5 = 0.2 becomes 0.8 *
    // 0.5 = 0.4.
    EXPECT_FLOAT_EQ(SourceOf(stream).Volume(), 0.4f);
    ext::SetVolume(group, 0.1f);
    EXPECT_FLOAT_EQ(SourceOf(stream).Volume(), 0.4f) << "the group's volume is ignored from now on";
}

TEST_F(GroupFixture, GroupsAreMadeOnDemandAndFoundByName) {
    EXPECT_EQ(Groups().GetGroup("Music"), Groups().MusicGroup());
    EXPECT_EQ(Groups().GetGroup("Default"), Groups().DefaultGroup());
    EXPECT_EQ(Groups().MusicGroup()->ID(), "Music");
    IAudioGroup* ambient = Groups().GetGroup("Ambient");
    EXPECT_EQ(Groups().GetGroup("Ambient"), ambient);
    EXPECT_EQ(ambient->ID(), "Ambient");
    // Asking for the other spelling makes a further group, so a misspelt name gives a new group
    // rather than null.
    EXPECT_NE(Groups().GetGroup("ambient"), ambient) << "names are case-sensitive";
    // A null name is the exception to making groups on demand.
    EXPECT_EQ(Groups().GetGroup(std::nullopt), nullptr);
}

TEST_F(GroupFixture, StreamLookupsSearchGroupsInCreationOrder) {
    IAudioGroup* ambient = Groups().GetGroup("Ambient");
    engine::Ref<IAudioStream> inAmbient =
        AudioStream::Play(shot, {.group = ambient, .id = "shot", .loop = true});
    engine::Ref<IAudioStream> inDefault = AudioStream::Play(shot, {.id = "shot", .loop = true});
    engine::Ref<IAudioStream> inMusic =
        AudioStream::Play(theme, {.group = Groups().MusicGroup(), .id = "shot", .loop = true});
    // With neither a clip nor an identifier, this stream is the one that the null and empty
    // lookups below must not pick up.
    engine::Ref<IAudioStream> unnamed = AudioStream::Play(nullptr);
    EXPECT_EQ(inDefault->Group(), Groups().DefaultGroup()) << "streams without a group join Default";

    // The music stream was played last but comes first: the search goes through Music, Default and
    // then Ambient, whatever order the streams started in.
    EXPECT_EQ(Groups().GetStream("shot"), inMusic);
    EXPECT_EQ(Groups().GetStreams("shot"),
              (std::vector<IAudioStream*>{inMusic.Get(), inDefault.Get(), inAmbient.Get()}));
    // Music is searched first but its stream plays another clip, so the first match is in Default.
    EXPECT_EQ(Groups().GetStreamByClip(shot), inDefault);
    EXPECT_EQ(Groups().GetStreamByClip(std::optional<std::string>("Theme")), inMusic);
    EXPECT_EQ(Groups().GetStreamsByClip(shot),
              (std::vector<IAudioStream*>{inDefault.Get(), inAmbient.Get()}));
    EXPECT_EQ(Groups().GetStreamsByClip(std::optional<std::string>("Shot")),
              (std::vector<IAudioStream*>{inDefault.Get(), inAmbient.Get()}));
    EXPECT_EQ(Groups().GetStream("Shot"), nullptr) << "identifiers are case-sensitive";

    // Null arguments: none from the manager, null lists from a group.
    EXPECT_EQ(Groups().GetStream(std::nullopt), nullptr);
    EXPECT_TRUE(Groups().GetStreams(std::nullopt).empty());
    // The argument is typed because GetStreamsByClip takes either a clip or a clip name, and a
    // bare null would not say which.
    EXPECT_TRUE(Groups().GetStreamsByClip(std::shared_ptr<engine::AudioClip>()).empty());
    EXPECT_TRUE(Groups().GetStreamsByClip(std::optional<std::string>()).empty());
    IAudioGroup* defaults = Groups().DefaultGroup();
    EXPECT_FALSE(defaults->GetStreams(std::nullopt).has_value());
    EXPECT_FALSE(defaults->GetStreamsByClip(std::shared_ptr<engine::AudioClip>()).has_value());
    EXPECT_FALSE(defaults->GetStreamsByClip(std::optional<std::string>()).has_value());
    // A valid identifier without a match gives an empty list, which callers can tell from the
    // missing list for a null argument.
    EXPECT_EQ(defaults->GetStreams("none"), std::vector<IAudioStream*>{});
    EXPECT_EQ(defaults->GetStream(std::nullopt), nullptr)
        << "a stream without identifier is not found by null";
    // Confirms that the unnamed stream is a member of this group; otherwise the null lookup above
    // would have had nothing to mistake.
    ASSERT_EQ(unnamed->Group(), defaults);

    // Members without a clip never match a clip name, not even the empty one.
    Of(inDefault).Stop();
    EXPECT_EQ(defaults->GetStreamByClip(std::optional<std::string>("")), nullptr);
    EXPECT_EQ(defaults->GetStreamsByClip(std::optional<std::string>("")), std::vector<IAudioStream*>{});
}

TEST_F(GroupFixture, TheGamePausePausesOnlyTheDefaultGroup) {
    engine::Ref<IAudioStream> effect = AudioStream::Play(shot, {.loop = true});
    engine::Ref<IAudioStream> alwaysOn =
        AudioStream::Play(shot, {.loop = true, .overrideGroupFlags = Flag::Pause});
    engine::Ref<IAudioStream> music =
        AudioStream::Play(theme, {.group = Groups().MusicGroup(), .loop = true});
    std::vector<bool> groupPauses;
    // Records each pause event of the group, so that a repeated or missing event shows up as well
    // as a wrong state.
    LayerOf(Groups().DefaultGroup()).OnPause().Add([&](bool p) { groupPauses.push_back(p); });

    ITimeManager& time = *TimeManager::Instance();
    time.SetIsPaused(true);
    time.SetIsPaused(true);
    EXPECT_EQ(groupPauses, (std::vector<bool>{true})) << "the second pause finds the group paused";
    EXPECT_TRUE(SourceOf(effect).IsPaused());
    // This stream is in the Default group too, but its flag makes it ignore the group's pause.
    EXPECT_TRUE(SourceOf(alwaysOn).IsPlaying());
    EXPECT_TRUE(SourceOf(music).IsPlaying());

    const double heldAt = SourceOf(effect).Time();
    // Half a second of frames: a source that went on playing would have moved, and a stream that
    // took silence for its end would have been returned to the pool.
    Frames(30);
    EXPECT_EQ(SourceOf(effect).Time(), heldAt);
    EXPECT_TRUE(Of(effect).IsActiveAndEnabled()) << "a paused stream does not complete";

    time.SetIsPaused(false);
    EXPECT_EQ(groupPauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(SourceOf(effect).IsPlaying());
    // Playback moves with the world's frames, so one has to run before the time can grow beyond
    // the held position.
    Frames(1);
    EXPECT_GT(SourceOf(effect).Time(), heldAt);
}

TEST_F(GroupFixture, MuteAndPauseThroughAGroupReachEveryMember) {
    IAudioGroup* ambient = Groups().GetGroup("Ambient");
    engine::Ref<IAudioStream> a = AudioStream::Play(shot, {.group = ambient, .loop = true});
    engine::Ref<IAudioStream> b = AudioStream::Play(theme, {.group = ambient, .loop = true});
    // Plays the same clip as the first member but in the Default group, which shows that the group
    // and not the clip decides who is reached.
    engine::Ref<IAudioStream> outside = AudioStream::Play(shot, {.loop = true});
    ext::SetMute(ext::SetPause(ambient, true), true);
    for (IAudioStream* s : {a.Get(), b.Get()}) {
        EXPECT_TRUE(SourceOf(s).Mute());
        EXPECT_TRUE(SourceOf(s).IsPaused());
    }
    EXPECT_FALSE(SourceOf(outside).Mute() || SourceOf(outside).IsPaused());
    ext::SetMute(ext::SetPause(ambient, false), false);
    for (IAudioStream* s : {a.Get(), b.Get()}) {
        EXPECT_FALSE(SourceOf(s).Mute());
        // Lifting the pause must resume the sources, not just clear their paused state.
        EXPECT_TRUE(SourceOf(s).IsPlaying());
    }
}

}  // namespace
}  // namespace framework::audio_test
