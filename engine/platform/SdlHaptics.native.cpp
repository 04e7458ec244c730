/*
 * Plays requests as rumbles on one SDL device, which the object owns together with one count of
 * the haptic subsystem. OpenFirstDevice takes both and the destructor gives both back.
 */
#include "engine/platform/SdlHaptics.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The subsystem is reference counted by SDL: every successful init is paired with one quit.
bool StartHapticSubsystem() {
    return SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
}

}  // namespace

int SdlHaptics::DeviceCount() {
    if (!StartHapticSubsystem()) return 0;
    const int count = SDL_NumHaptics();
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    // SDL reports an error as a negative count, which becomes 0 here.
    return count < 0 ? 0 : count;
}

std::unique_ptr<SdlHaptics> SdlHaptics::OpenFirstDevice() {
    if (!StartHapticSubsystem()) return nullptr;
    for (int index = 0; index < SDL_NumHaptics(); ++index) {
        SDL_Haptic* device = SDL_HapticOpen(index);
        if (!device) continue;
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0) {
            Log::Info(std::string("Haptics: rumble on ") + SDL_HapticName(index));
            // No quit on this path: the subsystem count passes to the new object. The constructor
            // is private, which rules out std::make_unique.
            return std::unique_ptr<SdlHaptics>(new SdlHaptics(device));
        }
        // Opened but unable to rumble: released before the next index is tried.
        SDL_HapticClose(device);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

SdlHaptics::~SdlHaptics() {
    // The device closes first, while its subsystem is still running.
    SDL_HapticClose(_device);
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::Play(const HapticRequest& request) {
    const HapticPulse pulse = PulseOf(request.pattern);
    if (!request.fallbackToVibration || pulse.milliseconds == 0) return;
    SDL_HapticRumblePlay(_device, pulse.strength, pulse.milliseconds);
}

}  // namespace engine
