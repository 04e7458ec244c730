#pragma once
// One layer of audio settings: volume (never clamped here), mute and pause, each announced after
// it is stored, and a volume animation on the tweening facility. A stream, a group and the master
// settings each own one; how the three combine is AudioStream's business.
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/tween/TweenHandle.h"
#include "framework/audio/IAudioSettingsLayer.h"

namespace engine {
class World;
}

namespace framework {

class AudioSettingsLayer final : public IAudioSettingsLayer {
public:
    /// Mute, volume and pause are the stored values (saved with a stream, copied to its clones).
    static void Reflect(auto& type) {
        type.Field("_mute", &AudioSettingsLayer::_mute)
            .Field("_volume", &AudioSettingsLayer::_volume)
            .Field("_pause", &AudioSettingsLayer::_pause);
    }

    AudioSettingsLayer() = default;
    ~AudioSettingsLayer() override;
    // Subscribers and the running tween hold on to this very layer.
    AudioSettingsLayer(const AudioSettingsLayer&) = delete;
    AudioSettingsLayer& operator=(const AudioSettingsLayer&) = delete;

    float Volume() const override { return _volume; }
    /// Stops the running volume tween, stores the value, announces it (also when unchanged).
    void SetVolume(float value);
    bool Mute() const override { return _mute; }
    /// Stores and announces a different flag; the same flag again does nothing.
    void SetMute(bool value);
    bool Pause() const override { return _pause; }
    /// Stores and announces a different flag; the same flag again does nothing.
    void SetPause(bool value);

    /// Stops the tween, then writes volume 1, mute off, pause off through the setters.
    void Reset();
    /// Animates the volume from where it is to `endValue`, announcing every step; stops the
    /// previous tween first. The handle lets the caller set an ease, a delay or callbacks.
    engine::TweenHandle TweenVolume(float endValue, float duration);
    /// Stops the running volume tween where it is, without completing it.
    void StopTween();

    /// The world whose tweening facility animates this layer; set by the layer's owner.
    void SetWorld(engine::World* world) { _world = world; }

    engine::Event<float>& OnVolumeChanged() override { return _onVolumeChanged; }
    engine::Event<bool>& OnMute() override { return _onMute; }
    engine::Event<bool>& OnPause() override { return _onPause; }

private:
    bool _mute = false;
    float _volume = 1.f;
    bool _pause = false;
    engine::TweenHandle _volumeTweener;
    engine::World* _world = nullptr;
    engine::Event<float> _onVolumeChanged;
    engine::Event<bool> _onMute;
    engine::Event<bool> _onPause;
};

}  // namespace framework

/// A layer is read, written and copied field by field in place: it is never replaced, because
/// its subscribers hold on to it.
template <>
struct engine::FieldCodec<framework::AudioSettingsLayer> {
    static void Read(const Value& v, framework::AudioSettingsLayer& out, ReadContext& c) {
        if (!v.IsObject()) c.Fail("expected object");
        RecordType<framework::AudioSettingsLayer>().ReadFields(&out, v, c);
    }
    static Value Write(const framework::AudioSettingsLayer& v, WriteContext& c) {
        return RecordType<framework::AudioSettingsLayer>().WriteFields(&v, c);
    }
    static void Copy(const framework::AudioSettingsLayer& from, framework::AudioSettingsLayer& to,
                     CloneContext& c) {
        RecordType<framework::AudioSettingsLayer>().CopyFields(&from, &to, c);
    }
};
