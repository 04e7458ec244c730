/*
 * Keeps an engine audio source's volume, mute and pause equal to the combination of three layers:
 * the stream's own, its group's and the master's. Handlers on those layers lead to the Apply
 * methods, which recompute the combined value from scratch and push it to the source. A builder
 * takes a blank or new stream, fills it in and starts it; later Update or Stop runs the completion
 * callbacks. The reset count ties these together: a builder and a completion run both remember it,
 * and leave the stream's state alone once the count has moved on.
 */
#include "framework/audio/AudioStream.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/audio/AudioGroup.h"
#include "framework/audio/AudioGroupManager.h"
#include "framework/audio/AudioSettingsManager.h"
#include "framework/audio/AudioStreamManager.h"
#include "framework/pools/IPoolable.h"

namespace framework {
namespace {

/// The master layer, or none while there is no master settings manager (before the boot made
/// it, or after it was destroyed with the world): the master layer then counts as neutral.
IAudioSettingsLayer* MasterLayer() {
    IAudioSettingsManager* master = AudioSettingsManager::Instance();
    return master ? &master->Settings() : nullptr;
}

}  // namespace

// --- Creation --------------------------------------------------------------------------------

AudioStream::~AudioStream() {
    // A stream that never woke gets no destroy notice; it must not stay behind in a group or on
    // a layer either.
    Detach();
}

// The world is handed to the layer here as well as in Awake, so that the layer can tween even if
// the new component has not woken yet.
AudioStream* AudioStream::CreateFromSource(engine::AudioSource& source) {
    auto* stream = source.GetGameObject().AddComponent<AudioStream>();
    stream->_source = &source;
    stream->_settings.SetWorld(&source.GetWorld());
    return stream;
}

AudioStream::Builder AudioStream::GetBuilder(engine::AudioSource& source) {
    // The cast selects the builder constructor that resets the stream; passing the source itself
    // would select the one that does not.
    return Builder(*static_cast<IAudioStream*>(CreateFromSource(source)));
}

AudioStream::Builder AudioStream::GetBuilder() {
    return engine::Ref<IAudioStreamManager>(AudioStreamManager::Instance())->GetStreamBuilder();
}

engine::Ref<IAudioStream> AudioStream::Play(std::shared_ptr<engine::AudioClip> clip, PlayOptions options) {
    engine::AudioSource* source = options.source.Get();
    Builder builder = source ? GetBuilder(*source) : GetBuilder();
    // The clip has to follow the builder's creation, because the reset done there clears the
    // source's clip.
    builder.SetClip(std::move(clip));
    if (IAudioGroup* group = options.group.Get()) builder.SetGroup(group);
    if (options.id) builder.SetID(std::move(options.id));
    if (options.loop) builder.SetLoop(*options.loop);
    if (options.volume) builder.SetVolume(*options.volume);
    if (options.mute) builder.SetMute(*options.mute);
    if (options.pause) builder.SetPause(*options.pause);
    if (options.overrideGroupFlags) builder.SetOverrideGroupFlags(*options.overrideGroupFlags);
    if (options.onComplete) builder.SetOnComplete(std::move(options.onComplete));
    return builder.Play();
}

void AudioStream::Awake() {
    _settings.SetWorld(&GetWorld());
}

// --- Properties ------------------------------------------------------------------------------

bool AudioStream::Loop() const {
    return _source->Loop();
}

void AudioStream::SetLoop(bool loop) {
    _source->SetLoop(loop);
}

std::shared_ptr<engine::AudioClip> AudioStream::Clip() const {
    return _source->Clip();
}

void AudioStream::SetClip(std::shared_ptr<engine::AudioClip> clip) {
    _source->SetClip(std::move(clip));
}

// A change of flags raises no layer event, so the source has to be brought up to date here.
void AudioStream::SetOverrideGroupFlags(OverrideAudioSettingsFlag flags) {
    _overrideGroupFlags = flags;
    InternalUpdate();
}

// --- Life of a stream ------------------------------------------------------------------------

void AudioStream::Stop() {
    // Completes the stream even while it is paused, which Update would not do. The run normally
    // empties the callback list, so the next Update finds nothing left to run.
    _source->Stop();
    RunCompletion();
}

void AudioStream::Reset() {
    // Handlers come off first, so that the announcements made by the layer's reset do not reach
    // the source one by one; InternalUpdate applies the final state once at the end.
    UnsubscribeSettings();
    SetGroup(nullptr);
    _pause = false;
    _id.reset();
    _settings.Reset();
    _onComplete.clear();
    // Tells builders and completion runs that began earlier that this stream has started a new
    // life.
    ++_resets;
    _source->SetLoop(false);
    _source->SetClip(nullptr);
    _overrideGroupFlags = OverrideAudioSettingsFlag::None;
    SubscribeSettings();
    InternalUpdate();
}

void AudioStream::SetOnComplete(std::function<void()> callback) {
    _onComplete.push_back(std::move(callback));
}

// Joining the current group again removes and re-adds the stream, which moves it to the end of the
// member list. A group that is not an AudioGroup makes the cast throw std::bad_cast.
void AudioStream::SetGroup(IAudioGroup* group) {
    if (IAudioGroup* current = _group.Get()) {
        Unsubscribe(current->Settings(), _groupSubscription);
        dynamic_cast<AudioGroup&>(*current).Remove(this);
    }
    _group = group;
    if (group) {
        dynamic_cast<AudioGroup&>(*group).Add(this);
        _groupSubscription = Subscribe(group->Settings());
    }
}

void AudioStream::Update() {
    if (!_pause && !_source->IsPlaying()) RunCompletion();
}

// Disabling drops the completion callbacks without running them, and enabling again does not
// resume the sound, since its clip is gone.
void AudioStream::OnDisable() {
    Reset();
}

void AudioStream::OnDestroy() {
    Detach();
}

// May run twice, from OnDestroy and again from the destructor: the second time no flag, master or
// group is left, so nothing is removed again.
void AudioStream::Detach() {
    UnsubscribeSettings();
    SetGroup(nullptr);
}

void AudioStream::RunCompletion() {
    const std::shared_ptr<engine::LifeToken> life = Life();
    const uint64_t resets = _resets;
    // Iterates over a copy, because a callback may reset the stream or add callbacks, and either
    // changes the member list.
    const std::vector<std::function<void()>> callbacks = _onComplete;
    for (const std::function<void()>& callback : callbacks) {
        if (callback) callback();
        if (!life->alive) return;  // a callback destroyed the stream
    }
    // A callback that reset the stream (its return to the pool) may already have handed it out
    // again with new callbacks: those are not this run's to clear.
    if (_resets == resets) _onComplete.clear();
}

// --- Layers ----------------------------------------------------------------------------------

AudioStream::Subscription AudioStream::Subscribe(IAudioSettingsLayer& layer) {
    // The handlers ignore the announced value, since one layer's value is only part of the result.
    // They capture this stream, so they must be removed before it dies.
    Subscription subscription;
    subscription.mute = layer.OnMute().Add([this](bool) { ApplyMute(); });
    subscription.pause = layer.OnPause().Add([this](bool) { ApplyPause(); });
    subscription.volume = layer.OnVolumeChanged().Add([this](float) { ApplyVolume(); });
    return subscription;
}

void AudioStream::Unsubscribe(IAudioSettingsLayer& layer, const Subscription& subscription) {
    layer.OnMute().Remove(subscription.mute);
    layer.OnPause().Remove(subscription.pause);
    layer.OnVolumeChanged().Remove(subscription.volume);
}

void AudioStream::SubscribeSettings() {
    if (!_ownSubscribed) {
        _ownSubscription = Subscribe(_settings);
        _ownSubscribed = true;
    }
    // An empty reference means never subscribed or that master destroyed; in both cases the
    // current master, if there is one, is taken.
    if (!_master) {
        if (IAudioSettingsManager* master = AudioSettingsManager::Instance()) {
            _masterSubscription = Subscribe(master->Settings());
            _master = master;
        }
    }
}

void AudioStream::UnsubscribeSettings() {
    if (_ownSubscribed) {
        Unsubscribe(_settings, _ownSubscription);
        _ownSubscribed = false;
    }
    if (IAudioSettingsManager* master = _master.Get()) Unsubscribe(master->Settings(), _masterSubscription);
    _master.Reset();
}

IAudioSettingsLayer* AudioStream::GroupLayerFor(OverrideAudioSettingsFlag part) const {
    IAudioGroup* group = _group.Get();
    // No layer means neutral to the callers: factor 1 for volume, false for the flags.
    return group && !HasFlag(_overrideGroupFlags, part) ? &group->Settings() : nullptr;
}

// Layers multiply: own 0.5, master 0.8 and group 0.5 give 0.2. With the Volume override flag the
// group drops out and the result is 0.4. The master cannot be excluded.
float AudioStream::CombinedVolume() const {
    const IAudioSettingsLayer* master = MasterLayer();
    float volume = _settings.Volume() * (master ? master->Volume() : 1.f);
    if (const IAudioSettingsLayer* group = GroupLayerFor(OverrideAudioSettingsFlag::Volume))
        volume *= group->Volume();
    return volume;
}

bool AudioStream::CombinedMute() const {
    const IAudioSettingsLayer* master = MasterLayer();
    const IAudioSettingsLayer* group = GroupLayerFor(OverrideAudioSettingsFlag::Mute);
    // One layer that is set is enough, so unmuting the stream itself stays without effect while
    // its group or the master is muted.
    return _settings.Mute() || (master && master->Mute()) || (group && group->Mute());
}

bool AudioStream::CombinedPause() const {
    const IAudioSettingsLayer* master = MasterLayer();
    const IAudioSettingsLayer* group = GroupLayerFor(OverrideAudioSettingsFlag::Pause);
    return _settings.Pause() || (master && master->Pause()) || (group && group->Pause());
}

void AudioStream::ApplyVolume() {
    _source->SetVolume(CombinedVolume());
}

void AudioStream::ApplyMute() {
    _source->SetMute(CombinedMute());
}

void AudioStream::ApplyPause() {
    // Stored before the source is touched, because Update relies on it to avoid taking a paused
    // sound for an ended one.
    _pause = CombinedPause();
    if (_pause)
        _source->Pause();
    else
        _source->UnPause();
}

void AudioStream::InternalUpdate() {
    ApplyVolume();
    ApplyMute();
    ApplyPause();
}

// --- Builder ---------------------------------------------------------------------------------

AudioStream::Builder::Builder(engine::AudioSource& source) : _stream(CreateFromSource(source)) {
    _resets = _stream->_resets;
}

AudioStream::Builder::Builder(IAudioStream& stream) {
    auto* audioStream = dynamic_cast<AudioStream*>(&stream);
    if (!audioStream) throw std::invalid_argument("An audio stream builder needs an AudioStream");
    _stream = audioStream;
    audioStream->Reset();
    // Read after the reset, which raises the count: a stream at 4 goes to 5, and Dispose gives it
    // back only while it still stands at 5.
    _resets = audioStream->_resets;
}

// The source builder is left empty, so its destructor does not return the stream that this one now
// holds.
AudioStream::Builder::Builder(Builder&& other) noexcept
    : _stream(std::exchange(other._stream, nullptr)), _resets(other._resets) {}

AudioStream::Builder& AudioStream::Builder::operator=(Builder&& other) noexcept {
    if (this != &other) {
        // The stream held so far, if never played, goes back to its pool before the other one is
        // taken over.
        Dispose();
        _stream = std::exchange(other._stream, nullptr);
        _resets = other._resets;
    }
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetGroup(IAudioGroup* group) {
    Stream().SetGroup(group);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetID(std::optional<std::string> id) {
    Stream().SetID(std::move(id));
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetClip(std::shared_ptr<engine::AudioClip> clip) {
    Stream().SetClip(std::move(clip));
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetLoop(bool loop) {
    Stream().SetLoop(loop);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetVolume(float volume) {
    // On a subscribed stream the layer's handler applies this at once; on one made straight from a
    // source it is only stored until Play.
    Stream()._settings.SetVolume(volume);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetMute(bool mute) {
    Stream()._settings.SetMute(mute);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetPause(bool pause) {
    Stream()._settings.SetPause(pause);
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetOnComplete(std::function<void()> callback) {
    Stream().SetOnComplete(std::move(callback));
    return *this;
}

AudioStream::Builder& AudioStream::Builder::SetOverrideGroupFlags(OverrideAudioSettingsFlag flags) {
    Stream().SetOverrideGroupFlags(flags);
    return *this;
}

engine::Ref<IAudioStream> AudioStream::Builder::Play() {
    AudioStream& stream = Stream();
    if (!stream._group)
        stream.SetGroup(engine::Ref<IAudioGroupManager>(AudioGroupManager::Instance())->DefaultGroup());
    stream.SubscribeSettings();
    stream._source->Play();
    // Comes after the start, so that a combined pause acts on a source that is already playing.
    stream.InternalUpdate();
    // Letting go keeps Dispose from returning a playing stream to its pool. The builder is spent
    // afterwards and cannot configure or play again.
    _stream = nullptr;
    return engine::Ref<IAudioStream>(&stream);
}

void AudioStream::Builder::Dispose() {
    // A destroyed stream reads as empty here, and one without a poolable component is simply left
    // where it is.
    if (AudioStream* stream = _stream.Get(); stream && stream->_resets == _resets)
        if (auto* poolable = stream->GetComponent<IPoolable>()) poolable->Return();
    _stream = nullptr;
}

}  // namespace framework
