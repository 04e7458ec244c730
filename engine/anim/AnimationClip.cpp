/*
 * Turns keyframes into values over time. LocalTime wraps or clamps elapsed seconds into the clip's
 * Duration, and a track's Sample finds the two keys around that time and mixes them by the track's
 * interpolation. Both Sample overloads run through SampleWith and differ only in where slopes come
 * from: worked out on the spot, or read from a table made by KeySlopes. Keys must be in time
 * order, because the search is binary.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {
namespace {

/// Slope at key `k` from its neighbours (one-sided at open ends), in value per second.
glm::vec3 Slope(const std::vector<AnimationKey>& keys, size_t k, float loopLength) {
    const size_t n = keys.size();
    // The ends join only when the keys cover the whole loop. Two keys are too few: each end's
    // neighbour would be the other end.
    const bool wraps =
        loopLength > 0.f && n > 2 && keys.front().time <= 0.f && keys.back().time >= loopLength;
    float tPrev, tNext;
    glm::vec3 vPrev, vNext;
    if (k > 0) {
        tPrev = keys[k - 1].time;
        vPrev = keys[k - 1].value;
    } else if (wraps) {
        // The last key shares its moment with the first, so the one before it is used, moved back
        // a loop: keys at 0, 0.75 and 1 give -0.25.
        tPrev = keys[n - 2].time - loopLength;
        vPrev = keys[n - 2].value;
    } else {
        return glm::vec3(0.f);
    }
    if (k + 1 < n) {
        tNext = keys[k + 1].time;
        vNext = keys[k + 1].value;
    } else if (wraps) {
        tNext = keys[1].time + loopLength;
        vNext = keys[1].value;
    } else {
        return glm::vec3(0.f);
    }
    return tNext > tPrev ? (vNext - vPrev) / (tNext - tPrev) : glm::vec3(0.f);
}

}  // namespace

template <class SlopeAt>
glm::vec3 AnimationTrack::SampleWith(float time, const SlopeAt& slopeAt) const {
    if (keys.empty()) return glm::vec3(0.f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // For a time strictly between the end keys, the first later key has a key before it, so both
    // indexes are valid.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& key) { return t < key.time; });
    const size_t i1 = static_cast<size_t>(next - keys.begin());
    const size_t i0 = i1 - 1;
    const AnimationKey& a = keys[i0];
    const AnimationKey& b = keys[i1];
    const float span = b.time - a.time;
    const float u = span > 0.f ? (time - a.time) / span : 1.f;
    switch (interpolation) {
        case KeyInterpolation::Step:
            return a.value;
        case KeyInterpolation::Linear:
            return glm::mix(a.value, b.value, u);
        case KeyInterpolation::Smooth: {
            const float u2 = u * u, u3 = u2 * u;
            // Slopes are per second but the curve runs over u from 0 to 1, hence the factor span.
            const glm::vec3 m0 = slopeAt(i0) * span;
            const glm::vec3 m1 = slopeAt(i1) * span;
            return (2.f * u3 - 3.f * u2 + 1.f) * a.value + (u3 - 2.f * u2 + u) * m0 +
                   (-2.f * u3 + 3.f * u2) * b.value + (u3 - u2) * m1;
        }
    }
    return a.value;
}

glm::vec3 AnimationTrack::Sample(float time, float loopLength) const {
    return SampleWith(time, [&](size_t k) { return Slope(keys, k, loopLength); });
}

std::vector<glm::vec3> AnimationTrack::KeySlopes(float loopLength) const {
    std::vector<glm::vec3> slopes;
    if (interpolation != KeyInterpolation::Smooth) return slopes;
    for (size_t k = 0; k < keys.size(); ++k)
        slopes.push_back(Slope(keys, k, loopLength));
    return slopes;
}

glm::vec3 AnimationTrack::Sample(float time, const std::vector<glm::vec3>& keySlopes) const {
    return SampleWith(time, [&](size_t k) { return keySlopes[k]; });
}

float AnimationClip::Duration() const {
    if (length > 0.f) return length;
    float last = 0.f;
    for (const AnimationTrack& track : tracks)
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    return last;
}

float AnimationClip::LocalTime(float seconds) const {
    const float duration = Duration();
    if (duration <= 0.f) return 0.f;
    if (!loop) return std::clamp(seconds, 0.f, duration);
    // fmod keeps the sign of its input: -0.25 in a 1 s loop becomes 0.75.
    const float wrapped = std::fmod(seconds, duration);
    return wrapped < 0.f ? wrapped + duration : wrapped;
}

}  // namespace engine
