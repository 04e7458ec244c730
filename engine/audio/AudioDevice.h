#pragma once
// The world's audio: every enabled source and listener, the timelines of the sources, and the
// sound output. The output is OpenAL Soft when a device opens; otherwise (headless, muted, or no
// device) there is none and the device is a null device: sources keep time all the same, so
// playing, pausing and completion do not depend on whether anything is heard.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/WorldSystem.h"

namespace engine {

class AudioListener;
class AudioSource;
class OpenAlOutput;
class World;

struct AudioDeviceOptions {
    /// No sound output at all (headless runs, --mute): the null device.
    bool silent = true;
};

class AudioDevice : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Audio;
    explicit AudioDevice(const AudioDeviceOptions& options = {});
    ~AudioDevice() override;

    /// The world's device, made with `options` when there is none yet; an existing null device
    /// opens the output when the options ask for sound.
    static AudioDevice& Install(World& world, const AudioDeviceOptions& options);
    /// The world's device; a null device is made when there is none yet.
    static AudioDevice& Of(World& world);

    /// True when sound reaches an output device.
    bool HasOutput() const { return _output != nullptr; }
    /// "null", or the name of the open output device.
    std::string OutputName() const;
    /// Output voices (one per playing or paused source with sound); 0 on the null device.
    int VoiceCount() const;
    int VoicesInUse() const;

    /// Sources' timelines move on with the real time of the frame, before any game logic runs.
    void OnInput(World& world) override;
    /// Gains and directions follow the sources and the listener as they are after the frame.
    void OnRender(World& world) override;

private:
    friend class AudioSource;
    friend class AudioListener;

    void OpenOutput();
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    /// Starts the source's clip on a voice at the source's time (a voice is taken if needed).
    void StartVoice(AudioSource& source);
    void PauseVoice(AudioSource& source);
    void ResumeVoice(AudioSource& source);
    void SeekVoice(AudioSource& source);
    void ReleaseVoice(AudioSource& source);
    /// The clip has ended on the source's timeline: the voice plays out what the output still
    /// holds of it (the output starts a little after the timeline) instead of being cut.
    void FinishVoice(AudioSource& source);
    /// Pushes loop flag, gain and direction to the source's voice.
    void RefreshVoice(AudioSource& source);

    float GainOf(const AudioSource& source) const;
    /// Where the source is heard from, in the listener's frame (x right, y up, z forward), as a
    /// unit vector; zero for flat sources and at the listener.
    glm::vec3 DirectionOf(const AudioSource& source) const;

    std::unique_ptr<OpenAlOutput> _output;
    std::vector<AudioSource*> _sources;
    std::vector<AudioListener*> _listeners;
};

}  // namespace engine
