/*
 * Keeps the world's sources in time and maps the audible ones onto the output's voices. Each frame
 * OnInput advances the timelines, then OnRender pushes gain, direction and loop flag to the voices
 * and retries playing sources that have none. A source's _voice is -1 while it holds no voice, and
 * the voice methods check this before they touch the output. That check also covers the null
 * device, where no voice is ever acquired.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <chrono>

#include <glm/geometric.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/internal/OpenAlOutput.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// How long a frame may spend decoding a clip that a voice waits for (without worker threads).
constexpr std::chrono::microseconds kDecodeSlice{4000};

// Full volume within the minimum distance, then minDistance / distance, held from the maximum
// distance on. A minimum distance of zero or less turns attenuation off.
float Attenuation(float distance, float minDistance, float maxDistance) {
    // With a minimum of 1 and a maximum of 500, distance 4 gives 0.25, and 500 or more gives
    // 0.002. The inner max keeps the clamp's bounds in order when the maximum is set below the
    // minimum, since std::clamp is undefined for reversed bounds.
    if (minDistance <= 0.f) return 1.f;
    const float clamped = std::clamp(distance, minDistance, std::max(minDistance, maxDistance));
    return minDistance / clamped;
}

}  // namespace

AudioDevice::AudioDevice(const AudioDeviceOptions& options) {
    // Room for 64 is only a starting capacity; the list grows beyond it.
    _sources.reserve(64);
    if (!options.silent) OpenOutput();
}

AudioDevice::~AudioDevice() {
    // Clears the back-pointers so that later calls on a source's setters skip the device instead
    // of following a dangling pointer.
    for (AudioSource* source : _sources) {
        source->_device = nullptr;
        source->_deviceSlot = -1;
        source->_voice = -1;
    }
}

AudioDevice& AudioDevice::Install(World& world, const AudioDeviceOptions& options) {
    AudioDevice* device = world.GetSystem<AudioDevice>();
    if (!device) return world.AddSystem<AudioDevice>(options);
    // Options can only add sound: asking for silence leaves an output that is already open as it
    // is.
    if (!options.silent && !device->_output) device->OpenOutput();
    return *device;
}

AudioDevice& AudioDevice::Of(World& world) {
    if (AudioDevice* device = world.GetSystem<AudioDevice>()) return *device;
    return world.AddSystem<AudioDevice>();
}

std::string AudioDevice::OutputName() const {
    return _output ? _output->DeviceName() : "null";
}

int AudioDevice::VoiceCount() const {
    return _output ? _output->VoiceCount() : 0;
}

int AudioDevice::VoicesInUse() const {
    return _output ? _output->VoicesInUse() : 0;
}

void AudioDevice::OnInput(World& world) {
    // Unscaled time keeps the timelines at real speed when the game's time is slowed or paused.
    const double seconds = world.GetTime().UnscaledDeltaTime();
    for (AudioSource* source : _sources)
        source->Advance(seconds);
}

void AudioDevice::OnRender(World&) {
    if (!_output) return;
    _output->Update();
    for (AudioSource* source : _sources) {
        // Paused sources that hold a voice are refreshed too; a paused source without one waits
        // for ResumeVoice.
        if (source->_voice >= 0) {
            RefreshVoice(*source);
        } else if (source->IsPlaying()) {
            // Every voice was busy when it started, or the output opened later: join in now.
            StartVoice(*source);
        }
    }
}

void AudioDevice::OpenOutput() {
    _output = OpenAlOutput::Open();
}

void AudioDevice::Register(AudioSource& source) {
    source._deviceSlot = static_cast<int>(_sources.size());
    _sources.push_back(&source);
}

void AudioDevice::Unregister(AudioSource& source) {
    // Removes in constant time by moving the last source into the gap, so the list's order is not
    // kept. When the source is itself the last, it is assigned to its own slot, which is why its
    // slot is reset only at the end.
    const auto slot = static_cast<size_t>(source._deviceSlot);
    _sources[slot] = _sources.back();
    _sources[slot]->_deviceSlot = static_cast<int>(slot);
    _sources.pop_back();
    source._deviceSlot = -1;
}

void AudioDevice::AddListener(AudioListener& listener) {
    _listeners.push_back(&listener);
}

void AudioDevice::RemoveListener(AudioListener& listener) {
    // Erasing keeps the order of the rest, so when the front listener goes, the one enabled next
    // after it takes over.
    std::erase(_listeners, &listener);
}

void AudioDevice::StartVoice(AudioSource& source) {
    if (!_output) return;
    // Without worker threads a clip's first decode is done a slice a frame: the voice waits (the
    // frame's render asks again) and then starts at the source's time.
    if (source._clip && !source._clip->PrepareSamples(kDecodeSlice)) return;
    // A voice is taken only once the samples are ready, so a waiting source does not occupy one. A
    // restarted source reuses the voice it has.
    if (source._voice < 0) source._voice = _output->Acquire();
    if (source._voice < 0) return;
    // Gain and direction are set before the start so that the first sound heard is already at the
    // right level and place.
    RefreshVoice(source);
    _output->Start(source._voice, source._clip, source._time, source._loop);
}

void AudioDevice::PauseVoice(AudioSource& source) {
    if (source._voice >= 0) _output->Pause(source._voice);
}

void AudioDevice::ResumeVoice(AudioSource& source) {
    // A source may be paused without a voice, for example when all were busy at its start;
    // resuming then makes a fresh attempt at the current time.
    if (source._voice >= 0) {
        _output->Resume(source._voice);
    } else {
        StartVoice(source);
    }
}

void AudioDevice::SeekVoice(AudioSource& source) {
    if (source._voice >= 0) _output->Seek(source._voice, source._time);
}

void AudioDevice::ReleaseVoice(AudioSource& source) {
    if (source._voice < 0) return;
    _output->Release(source._voice);
    source._voice = -1;
}

void AudioDevice::FinishVoice(AudioSource& source) {
    if (source._voice < 0) return;
    _output->Finish(source._voice);
    // The source lets go of the voice while its tail plays out, so later changes to the source no
    // longer reach it, and a new Play takes another voice.
    source._voice = -1;
}

void AudioDevice::RefreshVoice(AudioSource& source) {
    if (source._voice < 0) return;
    _output->SetLoop(source._voice, source._loop);
    _output->SetGain(source._voice, GainOf(source));
    _output->SetDirection(source._voice, DirectionOf(source));
}

float AudioDevice::GainOf(const AudioSource& source) const {
    if (source._mute) return 0.f;
    const float blend = source._spatialBlend;
    if (blend <= 0.f) return source._volume;
    const glm::vec3 listener =
        _listeners.empty() ? glm::vec3(0.f) : _listeners.front()->GetTransform().Position();
    const float distance = glm::length(source.GetTransform().Position() - listener);
    // The blend mixes flat and attenuated gain: volume 0.8, blend 0.5 and attenuation 0.25 give
    // 0.8 × (0.5 + 0.125) = 0.5.
    return source._volume *
           ((1.f - blend) + blend * Attenuation(distance, source._minDistance, source._maxDistance));
}

glm::vec3 AudioDevice::DirectionOf(const AudioSource& source) const {
    if (source._spatialBlend <= 0.f) return glm::vec3(0.f);
    glm::vec3 offset = source.GetTransform().Position();
    if (!_listeners.empty()) {
        const Transform& listener = _listeners.front()->GetTransform();
        offset = listener.InverseTransformDirection(offset - listener.Position());
    }
    const float length = glm::length(offset);
    // The threshold avoids dividing by a length of zero when source and listener coincide.
    return length > 1e-6f ? offset / length : glm::vec3(0.f);
}

}  // namespace engine
