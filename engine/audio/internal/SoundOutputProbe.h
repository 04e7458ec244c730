#pragma once
// Whether opening the sound output is worth trying. On a desktop OpenAL Soft's default open
// without a sound server or device fails noisily through ALSA, so the program looks first: the
// user's own OpenAL configuration, a sound server's socket, or a playback device.
namespace engine {

bool SoundOutputMayOpen();

}  // namespace engine
