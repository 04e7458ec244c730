#pragma once
// Shared by the reflection, scene-load and clone tests: reflected test types covering every
// field codec, and helpers for comparing their JSON.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine::test {

enum class Kind { Red, Green, Blue };

}  // namespace engine::test

ENGINE_ENUM_NAMES(engine::test::Kind, "Red", "Green", "Blue");

namespace engine::test {

struct Range {
    static void Reflect(auto& type) { type.Field("min", &Range::min).Field("max", &Range::max); }
    float min = 0.f;
    float max = 1.f;
};

class Settings : public Asset {
public:
    static void Reflect(auto& type) {
        type.Field("level", &Settings::level)
            .Field("title", &Settings::title)
            .Field("spawn", &Settings::spawn);
    }
    int level = 1;
    std::string title;
    Ref<GameObject> spawn;  // a prefab template
};

class HardSettings : public Settings {
public:
    static void Reflect(auto& type) {
        Settings::Reflect(type);
        type.Field("extra", &HardSettings::extra);
    }
    float extra = 0.f;
};

class OtherAsset : public Asset {};

class ITarget {
public:
    virtual ~ITarget() = default;
};

// The interface comes first, so that the component part does not start at the object's address.
class Target : public ITarget, public Component {
public:
    static void Reflect(auto& type) { type.Field("_value", &Target::_value); }
    int _value = 0;
};

/// A field of every codec type, plus run-time state that is not reflected.
class Probe : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_flag", &Probe::_flag)
            .Field("_count", &Probe::_count)
            .Field("_speed", &Probe::_speed)
            .Field("_precise", &Probe::_precise)
            .Field("_label", &Probe::_label)
            .Field("_size", &Probe::_size)
            .Field("_offset", &Probe::_offset)
            .Field("_plane", &Probe::_plane)
            .Field("_turn", &Probe::_turn)
            .Field("_tint", &Probe::_tint)
            .Field("_kind", &Probe::_kind)
            .Field("_steps", &Probe::_steps)
            .Field("_range", &Probe::_range)
            .Field("_settings", &Probe::_settings)
            .Field("_other", &Probe::_other)
            .Field("_anchor", &Probe::_anchor)
            .Field("_peer", &Probe::_peer)
            .Field("_target", &Probe::_target)
            .Field("_targetComponent", &Probe::_targetComponent)
            .Field("_group", &Probe::_group);
    }
    void Awake() override {
        ++awakeCount;
        awokeWithPeer = _peer.Get();
    }

    bool _flag = false;
    int _count = 0;
    float _speed = 1.f;
    double _precise = 0.0;
    std::string _label;
    glm::vec2 _size{0.f};
    glm::vec3 _offset{0.f};
    glm::vec4 _plane{0.f};
    glm::quat _turn{1.f, 0.f, 0.f, 0.f};
    Color _tint;
    Kind _kind = Kind::Red;
    std::vector<int> _steps;
    Range _range;
    std::shared_ptr<Settings> _settings;
    Ref<GameObject> _other;
    Ref<Transform> _anchor;
    Ref<Probe> _peer;
    Ref<ITarget> _target;
    Ref<Target> _targetComponent;
    std::vector<Ref<GameObject>> _group;

    // Run-time state: never loaded nor copied.
    int awakeCount = 0;
    Probe* awokeWithPeer = nullptr;
    int hits = 0;
};

/// A component type that is deliberately left out of the registry.
class Unlisted : public Component {};

inline void RegisterTestTypes() {
    auto& registry = TypeRegistry::Global();
    registry.RegisterComponent<Probe>("DataProbe");
    registry.RegisterComponent<Target>("DataTarget");
    registry.RegisterAsset<Settings>("DataSettings");
    registry.RegisterAsset<HardSettings>("DataHardSettings");
    registry.RegisterAsset<OtherAsset>("DataOther");
}

/// Equal JSON, with numbers compared to a small tolerance.
inline bool NearlyEqual(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) return std::abs(a.AsNumber() - b.AsNumber()) < 1e-4;
    if (a.GetType() != b.GetType()) return false;
    if (a.IsArray()) {
        if (a.Size() != b.Size()) return false;
        for (size_t i = 0; i < a.Size(); ++i)
            if (!NearlyEqual(a.AsArray()[i], b.AsArray()[i])) return false;
        return true;
    }
    if (a.IsObject()) {
        if (a.Size() != b.Size()) return false;
        for (size_t i = 0; i < a.Size(); ++i) {
            const auto& [keyA, valueA] = a.AsObject()[i];
            const auto& [keyB, valueB] = b.AsObject()[i];
            if (keyA != keyB || !NearlyEqual(valueA, valueB)) return false;
        }
        return true;
    }
    return a == b;
}

/// The message of the DataError that `action` throws, or "" when it throws none.
template <class Action>
std::string DataErrorOf(Action&& action) {
    try {
        action();
    } catch (const DataError& error) {
        return error.what();
    }
    return "";
}

}  // namespace engine::test
