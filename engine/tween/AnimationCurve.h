#pragma once
// A keyframed easing curve, written in data files:
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2},
//             {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    /// Slopes (value per unit of time) arriving at and leaving the key.
    float inTangent = 0.f;
    float outTangent = 0.f;

    static void Reflect(auto& type) {
        type.Field("time", &Keyframe::time)
            .Field("value", &Keyframe::value)
            .Field("inTangent", &Keyframe::inTangent)
            .Field("outTangent", &Keyframe::outTangent);
    }
};

struct AnimationCurve {
    /// In increasing time order.
    std::vector<Keyframe> keys;

    static void Reflect(auto& type) { type.Field("keys", &AnimationCurve::keys); }

    /// The curve at `time`: cubic Hermite between neighbouring keys, the first or last key's value
    /// outside their range, 0 for a curve without keys.
    float Evaluate(float time) const;
};

}  // namespace engine
