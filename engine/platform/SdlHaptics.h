#pragma once
// Patterns as plain rumbles on the first SDL haptic device (a game pad or joystick with force
// feedback). Desktop devices have no haptic patterns, so a request without fallback to vibration
// plays nothing; the controller fields are not used, every request plays on this one device.
#include <memory>

#include "engine/platform/HapticsBackend.h"

struct _SDL_Haptic;

namespace engine {

class SdlHaptics : public HapticsBackend {
public:
    /// The number of haptic devices SDL finds (0 when its haptic subsystem cannot start).
    static int DeviceCount();
    /// The first device that can rumble, or null when there is none.
    static std::unique_ptr<SdlHaptics> OpenFirstDevice();

    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(const HapticRequest& request) override;

private:
    explicit SdlHaptics(_SDL_Haptic* device) : _device(device) {}

    _SDL_Haptic* _device;
};

}  // namespace engine
