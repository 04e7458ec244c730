/*
 * Clamps outside the keys and blends the two keys around the time inside them; the binary search
 * relies on keys being sorted by time.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>

namespace engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key later than `time`; the segment is [next - 1, next].
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
    const float h10 = s3 - 2.f * s2 + s;
    const float h01 = -2.f * s3 + 3.f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so span scales them to the 0..1 parameter. Halfway,
    // the four weights are 0.5, 0.125, 0.5 and -0.125.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
