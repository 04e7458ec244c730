// Clips: the game's generated sounds decode cleanly, loads are shared and reachable from data
// files, decoding waits for first use, and missing or bad files are named in an error while their
// sources stay silent.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace engine::audio_test {
namespace {

namespace fs = std::filesystem;

// Loads sound clips through the world's resources or straight from disk and checks format, length,
// level, exact samples and logged errors. The two helpers here reduce a range of samples to one
// level on a scale where 1.0 is full 16-bit range, and the tests of the game's own sounds compare
// those levels with limits. The other tests write small WAV files and prefabs into a scratch
// folder that serves as the world's asset root, then load them back. That folder is shared by the
// tests of one process, so each file has to be written before the load that needs it.
double Peak(const std::vector<int16_t>& samples, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    // The samples were widened to int before abs, so -32768 is handled and gives exactly 1.0,
    // while 32767 stays just below. An empty range gives 0.
    return peak / 32768.0;
}

// Root mean square of the samples in [from, to), on the same scale as Peak. The range must not be
// empty, as its size is the divisor. The sum is kept in double because squares of 16-bit samples
// over a long clip would overflow an int.
double Rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from)) / 32768.0;
}

using GeneratedSoundsTest = AudioWorldTest;

TEST_F(GeneratedSoundsTest, EffectsDecodeAsShortCleanMonoSounds) {
    struct Expected {
        const char* name;
        double minSeconds;
        double maxSeconds;
    };
    // Capturing starts before the first load, so an error from loading or decoding any sound in
    // the list reaches the count after the loop.
    LogCapture log;
    for (const Expected& e :
         {Expected{"Shot", 0.5, 2.0}, Expected{"ShotOptic", 0.5, 2.0}, Expected{"ShotHeavy", 0.8, 2.5},
          Expected{"ShotCrossbow", 0.3, 1.5}, Expected{"Click", 0.03, 0.3}, Expected{"Coin", 0.3, 1.5},
          Expected{"MeatPickup", 0.1, 1.0}, Expected{"Till", 0.5, 2.0}, Expected{"AreaOpen", 1.0, 3.0}}) {
        SCOPED_TRACE(e.name);
        auto clip = world.GetResources().Load<AudioClip>(e.name);
        ASSERT_NE(clip, nullptr);
        // Fatal on purpose: front() and the tail range below need samples to exist.
        ASSERT_FALSE(clip->IsEmpty());
        EXPECT_EQ(clip->Name(), e.name);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_GE(clip->Length(), e.minSeconds);
        EXPECT_LE(clip->Length(), e.maxSeconds);
        const auto& samples = clip->Samples();
        const double peak = Peak(samples, 0, samples.size());
        EXPECT_LT(peak, 0.95) << "clipping";
        EXPECT_GT(peak, 0.5) << "too quiet";
        // Begins and ends at silence: no click at either edge.
        EXPECT_LT(std::abs(samples.front()) / 32768.0, 0.05);
        // 44 samples are about 1 ms at 44100 Hz. The limit of 0.01 lets through absolute values up
        // to 327. The clip must hold at least 44 samples, or the unsigned subtraction would wrap.
        EXPECT_LT(Peak(samples, samples.size() - 44, samples.size()), 0.01);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GeneratedSoundsTest, MusicIsAStereoLoopWithoutASeam) {
    auto music = world.GetResources().Load<AudioClip>("Music");
    ASSERT_FALSE(music->IsEmpty());
    EXPECT_EQ(music->Channels(), 2);
    EXPECT_GE(music->Length(), 20.0);
    EXPECT_LE(music->Length(), 40.0);
    const auto& samples = music->Samples();
    // Counts interleaved samples, not frames: with two channels the last frame sits at n - 2 and n
    // - 1, and the first at 0 and 1.
    const size_t n = samples.size();
    EXPECT_LT(Peak(samples, 0, n), 0.95) << "clipping";
    // The end runs straight into the start: the last and first frames are close, and the level
    // near the seam is that of the music, not a fade.
    for (size_t channel = 0; channel < 2; ++channel)
        EXPECT_LT(std::abs(samples[n - 2 + channel] - samples[channel]) / 32768.0, 0.05) << channel;
    const double overall = Rms(samples, 0, n);
    // A tenth of a second at 44100 Hz: 4410 frames of two samples each, 8820 in all.
    const size_t tenth = 2 * 4410;
    EXPECT_GT(Rms(samples, n - tenth, n), 0.3 * overall);
    EXPECT_GT(Rms(samples, 0, tenth), 0.3 * overall);
}

// A scratch asset folder with its own sounds and prefabs.
class ClipFilesTest : public AudioWorldTest {
protected:
    // Scratch() is static because it is called here to build the base class argument, before the
    // base and this object exist.
    ClipFilesTest() : AudioWorldTest(Scratch().Path()) {
        fs::create_directories(Scratch().Path() / "sounds");
        fs::create_directories(Scratch().Path() / "prefabs");
    }
    // Created on the first call and kept until the program ends, so files from one test are still
    // there in the next. Tests therefore use their own file names or overwrite.
    static ScratchFolder& Scratch() {
        static ScratchFolder folder;
        return folder;
    }
    fs::path Sounds() const { return Scratch().Path() / "sounds"; }
    void WritePrefab(const std::string& name, const std::string& json) {
        // The stream is a temporary, so the file is flushed and closed when the statement ends,
        // before a test loads the prefab.
        std::ofstream(Scratch().Path() / "prefabs" / (name + ".json")) << json;
    }
};

TEST_F(ClipFilesTest, ClipIsDecodedOnceAndSharedByCodeAndDataReferences) {
    // The right channel mirrors the left with opposite sign, so swapped or merged channels would
    // fail the exact comparison. 4410 frames at 22050 Hz last 0.2 s.
    std::vector<int16_t> stereo;
    for (int i = 0; i < 4410; ++i) {
        stereo.push_back(static_cast<int16_t>(i));
        stereo.push_back(static_cast<int16_t>(-i));
    }
    WriteWav(Sounds() / "Beep.wav", 2, 22050, stereo);
    WritePrefab("Speaker", R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "Beep", "volume": 0.5, "loop": true, "playOnAwake": true,
         "spatialBlend": 1, "minDistance": 2, "maxDistance": 30}]})");

    auto beep = world.GetResources().Load<AudioClip>("Beep");
    ASSERT_FALSE(beep->IsEmpty());
    EXPECT_EQ(beep->Channels(), 2);
    EXPECT_EQ(beep->SampleRate(), 22050);
    EXPECT_EQ(beep->FrameCount(), 4410);
    EXPECT_DOUBLE_EQ(beep->Length(), 0.2);
    EXPECT_EQ(beep->Samples(), stereo) << "16-bit samples come back exactly";
    // Compares the pointers, not the contents: a second load must hand back the same clip object.
    EXPECT_EQ(world.GetResources().Load<AudioClip>("Beep"), beep);

    GameObject* speaker = world.Instantiate(world.GetResources().LoadPrefab("Speaker"));
    auto* source = speaker->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Clip(), beep);
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_TRUE(source->Loop());
    EXPECT_FLOAT_EQ(source->SpatialBlend(), 1.f);
    EXPECT_FLOAT_EQ(source->MinDistance(), 2.f);
    EXPECT_FLOAT_EQ(source->MaxDistance(), 30.f);
    // No frame has run yet, so playback must have begun during Instantiate.
    EXPECT_TRUE(source->IsPlaying()) << "play on awake";
}

TEST_F(ClipFilesTest, SamplesDecodeOnFirstUseOrInTheBackgroundAlike) {
    std::vector<int16_t> ramp;
    for (int i = 0; i < 3000; ++i)
        ramp.push_back(static_cast<int16_t>(i * 7 - 10000));
    const fs::path file = Sounds() / "Ramp.wav";
    WriteWav(file, 1, 8000, ramp);
    auto onDemand = AudioClip::LoadFile(file, "Ramp");
    auto background = AudioClip::LoadFile(file, "Ramp");
    // Samples() is read shortly after this call, so it has to return the complete data whether or
    // not the background work has finished by then.
    background->DecodeInBackground();
    EXPECT_EQ(onDemand->FrameCount(), 3000) << "known from the header before any decoding";
    EXPECT_EQ(onDemand->Samples(), ramp);
    EXPECT_EQ(background->Samples(), ramp);
}

TEST_F(ClipFilesTest, SamplesArePreparedWholeOrSliceBySliceAlike) {
    // Several of the decoder's chunks long.
    std::vector<int16_t> ramp;
    // 13 and 20000 share no factor, so the 20000 values are all different and run from -10000 to
    // 9999. A chunk that is lost, repeated or out of order cannot go unnoticed.
    for (int i = 0; i < 20000; ++i)
        ramp.push_back(static_cast<int16_t>((i * 13) % 20000 - 10000));
    const fs::path file = Sounds() / "LongRamp.wav";
    WriteWav(file, 1, 8000, ramp);
    LogCapture log;
    auto stepped = AudioClip::LoadFile(file, "LongRamp");
    // Starts at 1 because the call that returns true ends the loop without being counted in its
    // body.
    int calls = 1;
    while (!stepped->PrepareSamples(std::chrono::microseconds{0}))
        ++calls;
    if (platform::HasWorkerThreads())
        EXPECT_EQ(calls, 1) << "with worker threads the samples are made ready at once";
    else
        EXPECT_GT(calls, 1) << "without, a call with no time to spare decodes one chunk";
    EXPECT_EQ(stepped->Samples(), ramp);
    // A decode left half done is finished by the first use.
    auto started = AudioClip::LoadFile(file, "LongRamp");
    // The result is ignored: where one call decodes one chunk, the clip is now partly decoded, and
    // Samples() must complete it without repeating or skipping any of it.
    started->PrepareSamples(std::chrono::microseconds{0});
    EXPECT_EQ(started->Samples(), ramp);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ClipFilesTest, DataThatNoLongerDecodesIsReportedOnceAndPlaysAsSilenceOfTheClipsLength) {
    const fs::path file = Sounds() / "Fleeting.wav";
    // 1600 interleaved samples are 800 frames, 0.1 s at 8000 Hz. The value is not zero, so the
    // zeros expected later can come only from the silent replacement.
    WriteWav(file, 2, 8000, std::vector<int16_t>(1600, 1234));
    LogCapture log;
    auto clip = AudioClip::LoadFile(file, "Fleeting");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The clip was opened while the file was still valid, so its length is already known.
    // Replacing the contents before the first use of the samples makes the decode itself fail.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "overwritten";
    EXPECT_EQ(clip->Samples(), std::vector<int16_t>(1600, 0));
    EXPECT_DOUBLE_EQ(clip->Length(), 0.1);
    // A second use, to show that the failure is not logged again.
    clip->Samples();
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Lines()[0].text.starts_with("Cannot decode sound file " + file.generic_string()))
        << log.Lines()[0].text;
}

TEST_F(ClipFilesTest, OggIsPreferredOverWavOfTheSameName) {
    fs::copy_file(HUNTFIELD_SOURCE_DIR "/assets/sounds/Music.ogg", Sounds() / "Both.ogg",
                  fs::copy_options::overwrite_existing);
    // Differs from the Ogg file in both channel count and sample rate, so the two checks below
    // tell which file was loaded.
    WriteWav(Sounds() / "Both.wav", 1, 8000, std::vector<int16_t>(800, 1000));
    auto clip = world.GetResources().Load<AudioClip>("Both");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
}

TEST_F(ClipFilesTest, MissingSoundIsAnErrorNamingItAndItsSourceStaysSilent) {
    LogCapture log;
    WritePrefab("Mute", R"({"name": "Mute", "components": [{"type": "AudioSource", "clip": "Nowhere"}]})");
    GameObject* object = world.Instantiate(world.GetResources().LoadPrefab("Mute"));
    const std::string folder = (Scratch().Path() / "sounds" / "Nowhere").generic_string();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound \"Nowhere\" not found: no " + folder + ".ogg or .wav"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    auto* source = object->GetComponent<AudioSource>();
    // A failed load still gives the source a clip object, an empty one, so code that reads the
    // clip need not handle null for a missing file.
    ASSERT_NE(source->Clip(), nullptr);
    EXPECT_TRUE(source->Clip()->IsEmpty());
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    Run(0.25);
    EXPECT_FALSE(source->IsPlaying());
    // The empty clip is cached under its name like a good one, which is why the error count stays
    // at one.
    EXPECT_EQ(world.GetResources().Load<AudioClip>("Nowhere"), source->Clip())
        << "reported once, then shared";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ClipFilesTest, UnreadableFilesAreErrorsNamingTheFile) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> write;
        std::string reason;
    };
    // Each case fails at a different point: bytes that are no sound and a file of zero bytes
    // cannot be read, a valid header with no frames cannot be decoded, and three channels are
    // refused although the data is well formed.
    const std::vector<Case> cases = {
        {"Garbage",
         [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "this is not a sound at all"; },
         "Cannot read sound file "},
        {"Hollow", [](const fs::path& f) { std::ofstream(f, std::ios::binary); }, "Cannot read sound file "},
        {"Silent", [](const fs::path& f) { WriteWav(f, 1, 44100, {}); }, "Cannot decode sound file "},
        {"Surround", [](const fs::path& f) { WriteWav(f, 3, 44100, std::vector<int16_t>(300, 0)); },
         "Cannot use sound file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Sounds() / (std::string(c.name) + ".wav");
        c.write(file);
        // A new capture for each case, so that the first line belongs to this file.
        LogCapture log;
        auto clip = world.GetResources().Load<AudioClip>(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsEmpty());
        // Counts lines of every level, so an extra warning would fail too. Being fatal, it also
        // guards the access to the first line.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Lines()[0].text.starts_with(c.reason + file.generic_string())) << log.Lines()[0].text;
    }
}

}  // namespace
}  // namespace engine::audio_test
