/*
 * Opens the first SDL haptic device and falls back to the recording back end without one.
 */
#include "engine/platform/HapticsBackend.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/SdlHaptics.h"

namespace engine {

std::unique_ptr<HapticsBackend> CreateHapticsBackend() {
    if (auto device = SdlHaptics::OpenFirstDevice()) return device;
    return std::make_unique<RecordingHaptics>();
}

}  // namespace engine
