#pragma once
// Procedural animation clips: keyframed local position, rotation (Euler degrees) or scale of
// named parts below the animated object, looping or played once.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Enum.h"

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale };
/// Linear: straight between keys. Smooth: a curve through the keys with no corners (a loop's
/// ends join smoothly when its first key is at 0 and its last at the clip's length). Step:
/// holds each key's value until the next.
enum class KeyInterpolation { Linear, Smooth, Step };

struct AnimationKey {
    float time = 0.f;
    glm::vec3 value{0.f};

    static void Reflect(auto& type) {
        type.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value);
    }
};

struct AnimationTrack {
    /// The part, as a child path below the animated object ("Body/LegFL"); "" for the object itself.
    std::string path;
    AnimatedProperty property = AnimatedProperty::Position;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    /// In time order.
    std::vector<AnimationKey> keys;

    static void Reflect(auto& type) {
        type.Field("path", &AnimationTrack::path)
            .Field("property", &AnimationTrack::property)
            .Field("interpolation", &AnimationTrack::interpolation)
            .Field("keys", &AnimationTrack::keys);
    }

    /// The value at `time` seconds; before the first key the first value, after the last the last.
    /// `loopLength` > 0 joins a smooth loop's ends.
    glm::vec3 Sample(float time, float loopLength = 0.f) const;
    /// The slope at each key, in value per second, that a smooth track's curve has with
    /// `loopLength`; empty for other tracks.
    std::vector<glm::vec3> KeySlopes(float loopLength) const;
    /// The same value as Sample(time, loopLength), with `keySlopes` from KeySlopes(loopLength)
    /// instead of working them out again.
    glm::vec3 Sample(float time, const std::vector<glm::vec3>& keySlopes) const;

private:
    template <class SlopeAt>
    glm::vec3 SampleWith(float time, const SlopeAt& slopeAt) const;
};

struct AnimationClip {
    std::string name;
    bool loop = true;
    /// Seconds; 0 takes the time of the last key.
    float length = 0.f;
    std::vector<AnimationTrack> tracks;

    static void Reflect(auto& type) {
        type.Field("name", &AnimationClip::name)
            .Field("loop", &AnimationClip::loop)
            .Field("length", &AnimationClip::length)
            .Field("tracks", &AnimationClip::tracks);
    }

    /// The clip's length in seconds (0 for a clip without keys).
    float Duration() const;
    /// The clip time at `seconds` since it started: wrapped when looping, else held at the end.
    float LocalTime(float seconds) const;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::AnimatedProperty, "Position", "Rotation", "Scale");
ENGINE_ENUM_NAMES(engine::KeyInterpolation, "Linear", "Smooth", "Step");
