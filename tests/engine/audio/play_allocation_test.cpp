// Playing, pausing and stopping many sources allocates nothing: the device's source list and the
// output's voices are made in advance.
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace engine::audio_test {
namespace {

using testing_support::AllocationCounter;

using PlayAllocationTest = AudioWorldTest;

TEST_F(PlayAllocationTest, FortySourcesPlayPauseAndStopWithoutAllocating) {
    auto shot = Tone(0.25);
    auto music = Tone(2.0);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i)
        sources.push_back(&Source(i % 4 == 0 ? music : shot));
    AudioDevice& device = AudioDevice::Of(world);

    AllocationCounter counter;
    for (int round = 0; round < 3; ++round) {
        for (AudioSource* source : sources) {
            source->SetVolume(0.5f);
            source->Play();
        }
        device.OnInput(world);
        device.OnRender(world);
        for (AudioSource* source : sources) {
            source->Pause();
            source->UnPause();
            source->SetTime(0.125);
            source->Stop();
        }
    }
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
}  // namespace engine::audio_test
