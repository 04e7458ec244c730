#include "framework/audio/AudioSettingsLayer.h"

#include <stdexcept>

#include "engine/tween/TweenSystem.h"

namespace framework {

AudioSettingsLayer::~AudioSettingsLayer() {
    // The tween writes into this layer: it must not outlive it.
    StopTween();
}

void AudioSettingsLayer::SetVolume(float value) {
    StopTween();
    _volume = value;
    _onVolumeChanged.Invoke(value);
}

void AudioSettingsLayer::SetMute(bool value) {
    if (value == _mute) return;
    _mute = value;
    _onMute.Invoke(value);
}

void AudioSettingsLayer::SetPause(bool value) {
    if (value == _pause) return;
    _pause = value;
    _onPause.Invoke(value);
}

void AudioSettingsLayer::Reset() {
    StopTween();
    SetVolume(1.f);
    SetMute(false);
    SetPause(false);
}

engine::TweenHandle AudioSettingsLayer::TweenVolume(float endValue, float duration) {
    StopTween();
    if (!_world) throw std::logic_error("This audio settings layer belongs to no world and cannot tween");
    // Steps write the field and announce it without going through SetVolume, which would stop
    // the tween.
    _volumeTweener = engine::Tweens(*_world).Float(*this, _volume, endValue, duration, [this](float v) {
        _volume = v;
        _onVolumeChanged.Invoke(v);
    });
    return _volumeTweener;
}

void AudioSettingsLayer::StopTween() {
    _volumeTweener.Kill(false);
}

}  // namespace framework
