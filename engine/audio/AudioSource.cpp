/*
 * Runs a source's play state and timeline, and passes each change on to the device that owns the
 * voices. _device is set only between OnEnable and OnDisable, and a source leaves Stopped only
 * through Play, which requires it. Code that has ruled out Stopped therefore uses _device without
 * a check.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

float Clamp01(float value) {
    // std::clamp would let NaN through, since its comparisons are all false.
    return std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
}

}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    // Stops while the old clip is still set, releasing its voice and resetting the time.
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = Clamp01(volume);
    if (_device) _device->RefreshVoice(*this);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_device) _device->RefreshVoice(*this);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_device) _device->RefreshVoice(*this);
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = Clamp01(blend);
    if (_device) _device->RefreshVoice(*this);
}

void AudioSource::Play() {
    if (!_device) {
        Log::Warning("AudioSource on \"" + GetGameObject().Name() + "\" is disabled and cannot play");
        return;
    }
    if (!_clip || _clip->IsEmpty()) {
        Stop();
        return;
    }
    // A stopped source keeps its time, so SetTime(3) followed by Play starts three seconds in.
    if (_state != State::Stopped) _time = 0.0;
    _state = State::Playing;
    _device->StartVoice(*this);
}

void AudioSource::Pause() {
    if (_state != State::Playing) return;
    _state = State::Paused;
    _device->PauseVoice(*this);
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _state = State::Playing;
    _device->ResumeVoice(*this);
}

void AudioSource::Stop() {
    _state = State::Stopped;
    _time = 0.0;
    if (_device) _device->ReleaseVoice(*this);
}

void AudioSource::SetTime(double seconds) {
    const double length = _clip ? _clip->Length() : 0.0;
    _time = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, length);
    if (_state != State::Stopped) _device->SeekVoice(*this);
}

float AudioSource::OutputGain() const {
    return AudioDevice::Of(GetWorld()).GainOf(*this);
}

void AudioSource::OnEnable() {
    _device = &AudioDevice::Of(GetWorld());
    _device->Register(*this);
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    // Stopping needs the device to release the voice, so it comes before the pointer is cleared.
    Stop();
    _device->Unregister(*this);
    _device = nullptr;
}

void AudioSource::Advance(double seconds) {
    if (_state != State::Playing) return;
    const double length = _clip->Length();
    _time += seconds;
    if (_time < length) return;
    if (_loop) {
        // Keeps the overshoot so loops do not drift: at length 2.0, a time of 2.15 becomes 0.15.
        // Play refuses empty clips, so the length is not zero here.
        _time = std::fmod(_time, length);
        return;
    }
    _state = State::Stopped;
    _time = 0.0;
    _device->FinishVoice(*this);
}

}  // namespace engine
