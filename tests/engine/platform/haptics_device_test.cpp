/*
 * Checks that on a machine with no haptic device the factory returns the recording backend and
 * that a request made through the base interface ends up in its list.
 */
#include <gtest/gtest.h>

#include "engine/platform/HapticsBackend.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/SdlHaptics.h"

namespace engine {
namespace {

TEST(HapticsTest, WithoutADeviceRequestsAreRecorded) {
    if (SdlHaptics::DeviceCount() > 0) GTEST_SKIP() << "this machine has a haptic device";
    const std::unique_ptr<HapticsBackend> backend = CreateHapticsBackend();
    auto* recording = dynamic_cast<RecordingHaptics*>(backend.get());
    // The cast gives null for a different backend, and ASSERT stops before the pointer is used.
    ASSERT_NE(recording, nullptr);
    backend->Play({HapticPattern::HeavyImpact});
    ASSERT_EQ(recording->Pulses().size(), 1u);
    EXPECT_EQ(recording->Pulses()[0].pattern, HapticPattern::HeavyImpact);
}

}  // namespace
}  // namespace engine
