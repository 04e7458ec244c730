/*
 * Finds member streams of one group by ID, by clip or by clip name, scanning a vector kept in
 * joining order. Single lookups give the earliest match or null. Plural lookups keep two outcomes
 * apart: nullopt for an absent key, an empty vector for a key that matched nothing. The group does
 * not own its members; AudioStream::SetGroup adds and removes them, and a stream leaves its group
 * when destroyed, which keeps these raw pointers valid.
 */
#include "framework/audio/AudioGroup.h"

#include <algorithm>

#include "framework/audio/IAudioStream.h"

namespace framework {
namespace {

bool HasClipNamed(const IAudioStream& stream, const std::string& name) {
    // A stream without a clip matches no name, not even an empty one.
    const std::shared_ptr<engine::AudioClip> clip = stream.Clip();
    return clip && clip->Name() == name;
}

template <class Match>
IAudioStream* First(const std::vector<IAudioStream*>& streams, Match match) {
    const auto it = std::find_if(streams.begin(), streams.end(), [&](IAudioStream* s) { return match(*s); });
    return it == streams.end() ? nullptr : *it;
}

template <class Match>
std::vector<IAudioStream*> All(const std::vector<IAudioStream*>& streams, Match match) {
    std::vector<IAudioStream*> found;
    std::copy_if(streams.begin(), streams.end(), std::back_inserter(found),
                 [&](IAudioStream* s) { return match(*s); });
    return found;
}

}  // namespace

void AudioGroup::Add(IAudioStream* stream) {
    _streams.push_back(stream);
}

bool AudioGroup::Remove(IAudioStream* stream) {
    const auto it = std::find(_streams.begin(), _streams.end(), stream);
    if (it == _streams.end()) return false;
    // Erasing in place keeps the joining order that First relies on.
    _streams.erase(it);
    return true;
}

IAudioStream* AudioGroup::GetStream(const std::optional<std::string>& id) const {
    if (!id) return nullptr;
    // The key holds a value here, so streams with no ID cannot match.
    return First(_streams, [&](const IAudioStream& s) { return s.ID() == id; });
}

IAudioStream* AudioGroup::GetStreamByClip(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (!clip) return nullptr;
    // Clips are compared by pointer, so a different clip object with the same name does not match.
    return First(_streams, [&](const IAudioStream& s) { return s.Clip() == clip; });
}

IAudioStream* AudioGroup::GetStreamByClip(const std::optional<std::string>& clipName) const {
    if (!clipName) return nullptr;
    return First(_streams, [&](const IAudioStream& s) { return HasClipNamed(s, *clipName); });
}

std::optional<std::vector<IAudioStream*>> AudioGroup::GetStreams(const std::optional<std::string>& id) const {
    if (!id) return std::nullopt;
    return All(_streams, [&](const IAudioStream& s) { return s.ID() == id; });
}

std::optional<std::vector<IAudioStream*>> AudioGroup::GetStreamsByClip(
    const std::shared_ptr<engine::AudioClip>& clip) const {
    if (!clip) return std::nullopt;
    return All(_streams, [&](const IAudioStream& s) { return s.Clip() == clip; });
}

std::optional<std::vector<IAudioStream*>> AudioGroup::GetStreamsByClip(
    const std::optional<std::string>& clipName) const {
    if (!clipName) return std::nullopt;
    return All(_streams, [&](const IAudioStream& s) { return HasClipNamed(s, *clipName); });
}

}  // namespace framework
