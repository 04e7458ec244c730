#pragma once
// Sound output through OpenAL Soft: one device and context, a fixed set of voices (OpenAL
// sources) made at open so that playing allocates nothing, and one buffer per clip, made the
// first time the clip plays. All positions are given in the listener's frame; the device does
// the distance attenuation itself, so OpenAL only pans.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace engine {

class AudioClip;

class OpenAlOutput {
public:
    /// Opens the default output device, or null (the reason logged) when none opens. Decides
    /// before the first OpenAL call whether there is anything to open, so that a machine
    /// without a sound card or server needs no setting to run silently.
    static std::unique_ptr<OpenAlOutput> Open();
    ~OpenAlOutput();
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    const std::string& DeviceName() const;
    int VoiceCount() const;
    int VoicesInUse() const;

    /// A free voice, or -1 when every voice is busy.
    int Acquire();
    /// Stops the voice and lets go of its clip.
    void Release(int voice);
    /// Lets the voice play out what the device has still to play of a clip that has ended, then
    /// frees it (see Update).
    void Finish(int voice);
    /// Frees the finished voices that have gone quiet.
    void Update();
    void Start(int voice, const std::shared_ptr<AudioClip>& clip, double offsetSeconds, bool loop);
    void Pause(int voice);
    void Resume(int voice);
    void Seek(int voice, double offsetSeconds);
    void SetLoop(int voice, bool loop);
    void SetGain(int voice, float gain);
    /// A unit vector in the listener's frame (x right, y up, z forward), or zero for straight on.
    void SetDirection(int voice, const glm::vec3& direction);

private:
    struct State;
    explicit OpenAlOutput(std::unique_ptr<State> state);

    std::unique_ptr<State> _state;
};

}  // namespace engine
