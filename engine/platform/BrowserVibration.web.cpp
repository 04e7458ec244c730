#include "engine/platform/internal/BrowserVibration.h"

#include <emscripten.h>

#include "engine/platform/RecordingHaptics.h"

namespace engine {
namespace {

EM_JS(int, CanVibrate, (), { return typeof navigator != "undefined" && navigator.vibrate ? 1 : 0; });
EM_JS(void, Vibrate, (int milliseconds), { navigator.vibrate(milliseconds); });

}  // namespace

bool BrowserVibration::Available() {
    return CanVibrate() != 0;
}

void BrowserVibration::Play(const HapticRequest& request) {
    // A phone's vibrator has one strength: the pulse's length is what tells the patterns apart.
    const HapticPulse pulse = PulseOf(request.pattern);
    if (pulse.milliseconds > 0 && request.fallbackToVibration) Vibrate(static_cast<int>(pulse.milliseconds));
}

std::unique_ptr<HapticsBackend> CreateHapticsBackend() {
    if (BrowserVibration::Available()) return std::make_unique<BrowserVibration>();
    return std::make_unique<RecordingHaptics>();
}

}  // namespace engine
