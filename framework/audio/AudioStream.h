#pragma once
// One sound being played: drives an engine audio source with the combination of its own
// settings layer, its group's layer (less what its override flags exclude) and the master
// layer; notices when the sound has ended and runs its completion callbacks once.
//
// Streams usually come from the stream manager's pool and go back to it by themselves when
// they end; a stream can also be made on a caller's own audio source. Configure one with a
// Builder, or in one call:
//
//   AudioStream::Play(clip, {.group = music, .loop = true});
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/audio/AudioSettingsLayer.h"
#include "framework/audio/IAudioGroup.h"
#include "framework/audio/IAudioStream.h"
#include "framework/audio/OverrideAudioSettingsFlag.h"

namespace framework {

class IAudioSettingsManager;

class AudioStream final : public engine::Component, public IAudioStream {
public:
    class Builder;

    /// The optional arguments of the one-call Play; what is left out is not set.
    struct PlayOptions {
        /// Play on this source instead of a pooled one (a pooled one when the handle is empty).
        engine::Ref<engine::AudioSource> source;
        std::optional<float> volume;
        /// Join this group instead of "Default" (unless the handle is empty).
        engine::Ref<IAudioGroup> group;
        std::optional<std::string> id;
        std::optional<bool> loop;
        std::optional<bool> mute;
        std::optional<bool> pause;
        std::optional<OverrideAudioSettingsFlag> overrideGroupFlags;
        std::function<void()> onComplete;
    };

    static void Reflect(auto& type) {
        type.Field("_id", &AudioStream::_id)
            .Field("_source", &AudioStream::_source)
            .Field("_settings", &AudioStream::_settings)
            .Field("_overrideGroupFlags", &AudioStream::_overrideGroupFlags);
    }

    ~AudioStream() override;

    /// A new stream on the source's object, driving that source; in no group, not subscribed.
    static AudioStream* CreateFromSource(engine::AudioSource& source);
    /// A builder on a new stream made on `source`, reset (which also clears the source's clip).
    static Builder GetBuilder(engine::AudioSource& source);
    /// A builder on a pooled stream of the stream manager.
    static Builder GetBuilder();
    /// Builds and plays a stream in one call: a pooled one unless a source is given. The handle
    /// reads empty once the stream's component is destroyed.
    static engine::Ref<IAudioStream> Play(std::shared_ptr<engine::AudioClip> clip, PlayOptions options);
    static engine::Ref<IAudioStream> Play(std::shared_ptr<engine::AudioClip> clip) {
        return Play(std::move(clip), PlayOptions{});
    }

    const std::optional<std::string>& ID() const override { return _id; }
    void SetID(std::optional<std::string> id) { _id = std::move(id); }
    bool Loop() const override;
    void SetLoop(bool loop);
    std::shared_ptr<engine::AudioClip> Clip() const override;
    void SetClip(std::shared_ptr<engine::AudioClip> clip);
    /// The stream's own layer.
    AudioSettingsLayer& Settings() override { return _settings; }
    engine::AudioSource* Source() const { return _source.Get(); }
    IAudioGroup* Group() const override { return _group.Get(); }
    OverrideAudioSettingsFlag OverrideGroupFlags() const override { return _overrideGroupFlags; }
    /// Stores the flags and applies the combined settings at once.
    void SetOverrideGroupFlags(OverrideAudioSettingsFlag flags);

    /// Stops the source, then runs the completion callbacks at once.
    void Stop();
    /// Back to the blank state: no group, no identifier, a fresh layer, no callbacks, no clip,
    /// no loop, no override flags; subscribed to its own and the master layer.
    void Reset();
    /// Appends a completion callback.
    void SetOnComplete(std::function<void()> callback);
    /// Leaves the current group and joins `group` (or none). Does not apply the settings.
    void SetGroup(IAudioGroup* group);

    void Awake() override;
    /// Completes the stream once its source has stopped playing while not paused.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Builder;

    struct Subscription {
        engine::Event<bool>::HandlerId mute = 0;
        engine::Event<bool>::HandlerId pause = 0;
        engine::Event<float>::HandlerId volume = 0;
    };

    /// Handlers on the own and the master layer; each at most once.
    void SubscribeSettings();
    void UnsubscribeSettings();
    Subscription Subscribe(IAudioSettingsLayer& layer);
    static void Unsubscribe(IAudioSettingsLayer& layer, const Subscription& subscription);
    /// Leaves the group and every layer; what a destroyed stream must do.
    void Detach();

    /// Applies volume, mute and pause of the combined layers to the source.
    void InternalUpdate();
    void ApplyVolume();
    void ApplyMute();
    void ApplyPause();
    float CombinedVolume() const;
    bool CombinedMute() const;
    bool CombinedPause() const;
    /// The group's layer when the stream has a group and does not override `part`.
    IAudioSettingsLayer* GroupLayerFor(OverrideAudioSettingsFlag part) const;
    void RunCompletion();

    bool _pause = false;
    std::optional<std::string> _id;
    engine::Ref<engine::AudioSource> _source;
    AudioSettingsLayer _settings;
    engine::Ref<IAudioGroup> _group;
    OverrideAudioSettingsFlag _overrideGroupFlags = OverrideAudioSettingsFlag::None;
    std::vector<std::function<void()>> _onComplete;

    bool _ownSubscribed = false;
    Subscription _ownSubscription;
    engine::Ref<IAudioSettingsManager> _master;
    Subscription _masterSubscription;
    Subscription _groupSubscription;
    // Counts resets, so that a completion run can tell whether its callbacks reset the stream.
    uint64_t _resets = 0;
};

/// Configures a stream before it plays; every setter returns the builder. A builder that is
/// dropped without playing gives a pooled stream back to its pool.
class AudioStream::Builder {
public:
    /// On a new stream made on `source`; the stream is not reset.
    explicit Builder(engine::AudioSource& source);
    /// On an existing stream, which must be an AudioStream (else std::invalid_argument); resets it.
    explicit Builder(IAudioStream& stream);
    Builder(Builder&& other) noexcept;
    Builder& operator=(Builder&& other) noexcept;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    ~Builder() { Dispose(); }

    Builder& SetGroup(IAudioGroup* group);
    Builder& SetID(std::optional<std::string> id);
    Builder& SetClip(std::shared_ptr<engine::AudioClip> clip);
    Builder& SetLoop(bool loop);
    Builder& SetVolume(float volume);
    Builder& SetMute(bool mute);
    Builder& SetPause(bool pause);
    Builder& SetOnComplete(std::function<void()> callback);
    Builder& SetOverrideGroupFlags(OverrideAudioSettingsFlag flags);

    /// Joins "Default" unless a group was set, subscribes, starts the source, applies the
    /// combined settings (so a paused stream starts paused) and hands the stream over as a handle
    /// that reads empty once the stream's component is destroyed.
    engine::Ref<IAudioStream> Play();
    /// If the stream was never played, gives its object back to its pool (if it has one); then
    /// lets go of it.
    void Dispose();

private:
    AudioStream& Stream() const { return *_stream; }

    engine::Ref<AudioStream> _stream;
    // The stream's reset count when the builder took it: a later reset means the stream has
    // been completed and handed to someone else, and is no longer this builder's to return.
    uint64_t _resets = 0;
};

}  // namespace framework

/// Identifiers in data files: a string, or null for none.
template <>
struct engine::FieldCodec<std::optional<std::string>> : engine::CopyByValue<std::optional<std::string>> {
    static void Read(const Value& v, std::optional<std::string>& out, ReadContext& c) {
        if (v.IsNull()) {
            out.reset();
        } else if (v.IsString()) {
            out = v.AsString();
        } else {
            c.Fail("expected string or null");
        }
    }
    static Value Write(const std::optional<std::string>& v, WriteContext&) { return v ? Value(*v) : Value(); }
};
