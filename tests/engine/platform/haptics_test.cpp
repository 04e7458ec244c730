/*
 * Checks that the recording backend stores requests as given and in order, and that PulseOf maps
 * pattern numbers to usable pulses. Neither test needs a device.
 */
#include <gtest/gtest.h>

#include "engine/platform/HapticsBackend.h"
#include "engine/platform/RecordingHaptics.h"

namespace engine {
namespace {

TEST(HapticsTest, RecordingBackendKeepsEveryRequestInOrderWithItsArguments) {
    RecordingHaptics haptics;
    // Only the pattern is given, so the checks on entry 0 pin the defaults: vibration fallback on,
    // controller rumble off, controller id -1.
    haptics.Play({HapticPattern::Selection});
    // None is recorded like the others, not filtered out.
    haptics.Play({HapticPattern::None, false, true, 3});
    ASSERT_EQ(haptics.Pulses().size(), 2u);
    EXPECT_EQ(haptics.Pulses()[0].pattern, HapticPattern::Selection);
    EXPECT_TRUE(haptics.Pulses()[0].fallbackToVibration);
    EXPECT_FALSE(haptics.Pulses()[0].rumbleController);
    EXPECT_EQ(haptics.Pulses()[0].controllerId, -1);
    EXPECT_EQ(haptics.Pulses()[1].pattern, HapticPattern::None);
    EXPECT_FALSE(haptics.Pulses()[1].fallbackToVibration);
    EXPECT_EQ(haptics.Pulses()[1].controllerId, 3);
    haptics.Clear();
    EXPECT_TRUE(haptics.Pulses().empty());
}

TEST(HapticsTest, EveryPatternButNoneIsAPulse) {
    // Walks the patterns by number, so the range must grow if patterns are added after 9.
    for (int number = 0; number <= 9; ++number) {
        const auto pattern = static_cast<HapticPattern>(number);
        const HapticPulse pulse = PulseOf(pattern);
        if (pattern == HapticPattern::None) {
            EXPECT_EQ(pulse.milliseconds, 0u);
            EXPECT_EQ(pulse.strength, 0.0f);
        } else {
            EXPECT_GT(pulse.milliseconds, 0u) << number;
            EXPECT_GT(pulse.strength, 0.0f) << number;
            EXPECT_LE(pulse.strength, 1.0f) << number;
        }
    }
    // Strength must rise strictly with the weight of the impact; equal values fail.
    EXPECT_LT(PulseOf(HapticPattern::LightImpact).strength, PulseOf(HapticPattern::MediumImpact).strength);
    EXPECT_LT(PulseOf(HapticPattern::MediumImpact).strength, PulseOf(HapticPattern::HeavyImpact).strength);
}

}  // namespace
}  // namespace engine
