#pragma once
// Plays one clip at a time on its object. The source keeps its own timeline, advanced by the
// world's audio device with the real frame time, so playing, pausing and reaching the end behave
// the same whether a sound device is open or not; an open device only makes it audible.
//
// States: stopped, playing, paused. Play starts (or restarts) the clip; Pause holds a playing
// clip; UnPause resumes a paused one; Stop and the end of a non-looping clip return to stopped
// with the time back at 0. Disabling the source or deactivating its object stops it; enabling it
// with play-on-awake set starts the clip.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioDevice;

class AudioSource : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("clip", &AudioSource::_clip)
            .Field("volume", &AudioSource::_volume)
            .Field("mute", &AudioSource::_mute)
            .Field("loop", &AudioSource::_loop)
            .Field("playOnAwake", &AudioSource::_playOnAwake)
            .Field("spatialBlend", &AudioSource::_spatialBlend)
            .Field("minDistance", &AudioSource::_minDistance)
            .Field("maxDistance", &AudioSource::_maxDistance);
    }

    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    /// A different clip stops the source first.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return _volume; }
    /// Kept within 0..1.
    void SetVolume(float volume);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    /// 0 plays flat (two-dimensional), 1 fully positioned and attenuated by distance.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    /// Within the minimum distance the sound is at full volume; beyond it the volume falls as
    /// minDistance / distance, and stops falling at the maximum distance.
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance) { _minDistance = distance; }
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance) { _maxDistance = distance; }

    /// Starts the clip from the time set while stopped (else from 0); restarts a playing or
    /// paused one from 0. Nothing plays without a clip, with an empty clip, or while the source
    /// is disabled.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    /// Playing and not paused.
    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    /// Seconds into the clip.
    double Time() const { return _time; }
    /// Moves within the clip (kept within its length); while stopped, where the next Play starts.
    void SetTime(double seconds);
    /// The gain the device gives this source now: volume, mute and distance attenuation.
    float OutputGain() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioDevice;

    enum class State { Stopped, Playing, Paused };

    /// Moves the timeline on by `seconds` of real time; the end of the clip stops it.
    void Advance(double seconds);

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.f;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = true;
    float _spatialBlend = 0.f;
    float _minDistance = 1.f;
    float _maxDistance = 500.f;

    State _state = State::Stopped;
    double _time = 0.0;
    AudioDevice* _device = nullptr;
    int _deviceSlot = -1;
    int _voice = -1;
};

}  // namespace engine
