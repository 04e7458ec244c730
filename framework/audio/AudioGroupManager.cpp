/*
 * Creates groups on demand and answers stream lookups across all of them, asking each group in
 * creation order. Awake claims the single instance, creates the two fixed groups and then ties the
 * default group's pause flag to the time manager's pause event; OnDestroy undoes that tie. Only
 * streams that are members of some group can be found here. Groups are not removed once made, so
 * pointers handed out last as long as the manager.
 */
#include "framework/audio/AudioGroupManager.h"

#include "engine/core/World.h"
#include "framework/audio/AudioContainerExtensions.h"
#include "framework/core/PersistentSingleton.h"

namespace framework {
namespace {

/// The first non-null answer of the groups, in creation order.
template <class Lookup>
IAudioStream* FirstOf(const std::vector<std::unique_ptr<AudioGroup>>& groups, Lookup lookup) {
    for (const auto& group : groups)
        if (IAudioStream* stream = lookup(*group)) return stream;
    return nullptr;
}

/// The answers of every group joined, in creation order; groups that answer null add nothing.
template <class Lookup>
std::vector<IAudioStream*> AllOf(const std::vector<std::unique_ptr<AudioGroup>>& groups, Lookup lookup) {
    std::vector<IAudioStream*> found;
    // A stream leaves its old group before joining another, so the joined list does not repeat it.
    // An absent key makes every group answer nullopt, which gives an empty vector here.
    for (const auto& group : groups)
        if (const std::optional<std::vector<IAudioStream*>> streams = lookup(*group))
            found.insert(found.end(), streams->begin(), streams->end());
    return found;
}

}  // namespace

engine::Ref<AudioGroupManager> AudioGroupManager::_instance;

void AudioGroupManager::Awake() {
    // A rejected duplicate leaves before making groups or subscribing, so its _timeManager stays
    // empty and OnDestroy has nothing to undo.
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::DeactivateAndDestroy)) return;
    // The downcast holds because GetGroup hands out nothing but AudioGroup objects.
    _musicGroup = static_cast<AudioGroup*>(GetGroup(std::string(Constants::MusicGroupID)));
    _defaultGroup = static_cast<AudioGroup*>(GetGroup(std::string(Constants::DefaultGroupID)));
    // The time manager is made before this one at boot; without it this throws.
    _timeManager = TimeManager::Instance();
    // The handler captures this, so it must be removed before the manager goes away.
    _pauseHandler = _timeManager->OnPauseEvent().Add(
        [this](bool paused) { AudioContainerExtensions::SetPause(_defaultGroup, paused); });
}

void AudioGroupManager::OnDestroy() {
    if (_timeManager) _timeManager->OnPauseEvent().Remove(_pauseHandler);
}

// Asking for an unknown ID creates that group, so the result is null only for an absent ID.
IAudioGroup* AudioGroupManager::GetGroup(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    for (const auto& group : _groups)
        if (group->ID() == *id) return group.get();
    // Growing the vector moves the unique_ptrs, not the groups, so earlier pointers such as
    // _musicGroup stay valid.
    auto& group = _groups.emplace_back(std::make_unique<AudioGroup>(*id));
    // Without a world the layer's TweenVolume throws.
    group->Settings().SetWorld(&GetWorld());
    return group.get();
}

IAudioStream* AudioGroupManager::GetStream(const std::optional<std::string>& id) const {
    if (!id) return nullptr;
    return FirstOf(_groups, [&](const AudioGroup& g) { return g.GetStream(id); });
}

IAudioStream* AudioGroupManager::GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (!clip) return nullptr;
    return FirstOf(_groups, [&](const AudioGroup& g) { return g.GetStreamByClip(clip); });
}

IAudioStream* AudioGroupManager::GetStreamByClip(const std::optional<std::string>& clipName) const {
    if (!clipName) return nullptr;
    return FirstOf(_groups, [&](const AudioGroup& g) { return g.GetStreamByClip(clipName); });
}

std::vector<IAudioStream*> AudioGroupManager::GetStreams(const std::optional<std::string>& id) const {
    return AllOf(_groups, [&](const AudioGroup& g) { return g.GetStreams(id); });
}

std::vector<IAudioStream*> AudioGroupManager::GetStreamsByClip(
    const std::shared_ptr<engine::AudioClip>& clip) const {
    return AllOf(_groups, [&](const AudioGroup& g) { return g.GetStreamsByClip(clip); });
}

std::vector<IAudioStream*> AudioGroupManager::GetStreamsByClip(
    const std::optional<std::string>& clipName) const {
    return AllOf(_groups, [&](const AudioGroup& g) { return g.GetStreamsByClip(clipName); });
}

}  // namespace framework
