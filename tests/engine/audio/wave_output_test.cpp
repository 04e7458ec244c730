// Real output through OpenAL Soft, routed to its wave-file writer by a config file: what the
// sources play, at their volumes and for as long as they play, is what the file holds.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace engine::audio_test {
namespace {

using testing_support::AllocationCounter;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// OpenAL Soft reads its configuration once per process, at the first OpenAL call, so every test
// here shares one config and one output file (each device open starts the file afresh).
const fs::path& WaveFile() {
    static ScratchFolder scratch;
    static const fs::path file = [] {
        const fs::path& folder = scratch.Path();
        const fs::path out = folder / "out.wav";
        std::ofstream(folder / "alsoft.conf") << "[general]\ndrivers = wave\nchannels = stereo\n"
                                                 "sample-type = int16\nfrequency = 44100\n"
                                                 "[wave]\nfile = "
                                              << out.string() << "\n";
        setenv("ALSOFT_CONF", (folder / "alsoft.conf").c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");
        return out;
    }();
    return file;
}

class WaveOutputTest : public ::testing::Test {
protected:
    WaveOutputTest() {
        WaveFile();
        RegisterAudioTypes(TypeRegistry::Global());
        world = std::make_unique<World>();
        device = &AudioDevice::Install(*world, {.silent = false});
    }
    void SetUp() override {
        if (!device->HasOutput()) GTEST_SKIP() << "OpenAL Soft could not open its wave writer";
    }

    AudioSource& Source(std::shared_ptr<AudioClip> clip) {
        auto* source = world->CreateObject("Speaker")->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(std::move(clip));
        return *source;
    }

    /// Runs one frame in real time, as the window build does.
    void RunRealFrame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = Clock::now();
        world->RunFrame(std::chrono::duration<double>(now - _lastFrame).count());
        _lastFrame = now;
    }

    /// Runs real-time frames for at least `seconds`; returns the seconds that actually passed, which
    /// a busy machine makes longer.
    double PlayFor(double seconds) {
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration<double>(seconds);
        while (Clock::now() < end)
            RunRealFrame();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    /// Runs real-time frames until `source` has played out; the bound only keeps a broken build
    /// from hanging.
    void PlayUntilStopped(const AudioSource& source) {
        const auto limit = Clock::now() + std::chrono::seconds(60);
        while (source.IsPlaying() && Clock::now() < limit)
            RunRealFrame();
    }

    /// Closes the device (which finishes the file) and reads back what it wrote.
    std::shared_ptr<AudioClip> CloseAndRead() {
        world.reset();
        return AudioClip::LoadFile(WaveFile(), "Output");
    }

    std::unique_ptr<World> world;
    AudioDevice* device = nullptr;

private:
    Clock::time_point _lastFrame = Clock::now();
};

struct Burst {
    size_t begin;
    size_t end;  // frames of the output's left channel
    double Seconds() const { return static_cast<double>(end - begin) / kRate; }
};

// Stretches of 10 ms windows louder than a whisper.
std::vector<Burst> FindBursts(const std::vector<int16_t>& left) {
    const size_t window = kRate / 100;
    std::vector<Burst> bursts;
    bool inside = false;
    for (size_t start = 0; start + window <= left.size(); start += window) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(left[i]) * left[i];
        const bool loud = std::sqrt(sum / window) / 32768.0 > 0.01;
        if (loud && !inside) bursts.push_back({start, start + window});
        if (loud) bursts.back().end = start + window;
        inside = loud;
    }
    return bursts;
}

// Level and pitch of the middle half of a burst.
struct Measure {
    double rms;
    double hz;
};

Measure MeasureMiddle(const std::vector<int16_t>& left, const Burst& burst) {
    const size_t quarter = (burst.end - burst.begin) / 4;
    const size_t from = burst.begin + quarter, to = burst.end - quarter;
    double sum = 0.0;
    int crossings = 0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(left[i]) * left[i];
        if (i > from && (left[i - 1] < 0) != (left[i] < 0)) ++crossings;
    }
    const double seconds = static_cast<double>(to - from) / kRate;
    return {std::sqrt(sum / static_cast<double>(to - from)) / 32768.0, crossings / 2.0 / seconds};
}

std::vector<int16_t> LeftChannel(const AudioClip& clip) {
    std::vector<int16_t> left;
    for (size_t i = 0; i < clip.Samples().size(); i += static_cast<size_t>(clip.Channels()))
        left.push_back(clip.Samples()[i]);
    return left;
}

TEST_F(WaveOutputTest, PlayedTonesReachTheFileAtTheirVolumesAndLengths) {
    EXPECT_GE(device->VoiceCount(), 32);
    auto tone = Tone(0.4, 440.0, 0.5);
    AudioSource& source = Source(tone);

    PlayFor(0.2);
    source.Play();  // full volume, plays out by itself
    PlayUntilStopped(source);
    EXPECT_FALSE(source.IsPlaying());
    PlayFor(0.2);
    source.SetVolume(0.5f);
    source.Play();
    PlayUntilStopped(source);
    PlayFor(0.2);
    source.SetVolume(1.f);
    source.SetLoop(true);
    source.Play();  // ended by Stop only
    const double looped = PlayFor(1.0);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    PlayFor(0.4);
    source.SetMute(true);
    source.Play();
    PlayFor(0.5);
    source.Stop();
    PlayFor(0.2);

    auto output = CloseAndRead();
    ASSERT_FALSE(output->IsEmpty());
    ASSERT_EQ(output->Channels(), 2);
    ASSERT_EQ(output->SampleRate(), kRate);
    const auto left = LeftChannel(*output);
    const auto bursts = FindBursts(left);
    ASSERT_EQ(bursts.size(), 3u) << "full volume, half volume, stopped loop; nothing while muted";

    EXPECT_NEAR(bursts[0].Seconds(), 0.4, 0.03);
    EXPECT_NEAR(bursts[1].Seconds(), 0.4, 0.03);
    // The loop sounds, without a gap, for as long as it was held (two and a half passes or more);
    // the mixer's period makes the stop less exact.
    EXPECT_NEAR(bursts[2].Seconds(), looped, 0.15);
    const Measure full = MeasureMiddle(left, bursts[0]);
    const Measure half = MeasureMiddle(left, bursts[1]);
    const Measure loop = MeasureMiddle(left, bursts[2]);
    EXPECT_GT(full.rms, 0.1);
    EXPECT_NEAR(half.rms / full.rms, 0.5, 0.03);
    EXPECT_NEAR(loop.rms / full.rms, 1.0, 0.05);
    for (const Measure& m : {full, half, loop})
        EXPECT_NEAR(m.hz, 440.0, 5.0);
}

TEST_F(WaveOutputTest, FortySourcesSoundAtOnceWithoutAllocatingPerPlay) {
    auto tone = Tone(1.0, 440.0, 0.01);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(&Source(tone));
        sources.back()->SetLoop(true);  // still sounding however long a busy machine's frames take
    }
    for (AudioSource* source : sources)
        source->Play();  // the first play hands the clip to the device
    for (AudioSource* source : sources)
        source->Stop();

    AllocationCounter counter;
    for (AudioSource* source : sources)
        source->Play();
    device->OnInput(*world);
    device->OnRender(*world);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(device->VoicesInUse(), 40);
    PlayFor(0.3);
    for (AudioSource* source : sources)
        EXPECT_TRUE(source->IsPlaying());
    for (AudioSource* source : sources)
        source->Stop();
    EXPECT_EQ(device->VoicesInUse(), 0);

    const auto left = LeftChannel(*CloseAndRead());
    const auto bursts = FindBursts(left);
    ASSERT_EQ(bursts.size(), 1u);
    // One tone alone would measure about 0.005.
    EXPECT_GT(MeasureMiddle(left, bursts[0]).rms, 0.02) << "forty quiet tones add up";
}

}  // namespace
}  // namespace engine::audio_test
