#pragma once
// Shared by the reflection, scene-load and clone tests: reflected test types covering every
// field codec, and a temporary asset folder for JSON fixtures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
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

/// A fresh folder with scenes/, prefabs/ and resources/, removed at the end of the test.
class AssetFolder {
public:
    AssetFolder() {
        // mkdtemp's fresh name: every process has the same id in wasm under node.
        std::string pattern = (std::filesystem::temp_directory_path() / "huntfield-data-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _root = pattern;
        for (const char* folder : {"scenes", "prefabs", "resources"})
            std::filesystem::create_directories(_root / folder);
    }
    ~AssetFolder() {
        std::error_code error;
        std::filesystem::remove_all(_root, error);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    /// Writes `text` to `relative` (e.g. "scenes/Game.json").
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(_root / relative, std::ios::binary) << text;
    }
    /// The path as error messages name it.
    std::string Path(const std::string& relative) const { return (_root / relative).generic_string(); }
    WorldOptions Options() const { return {_root, 1}; }

private:
    std::filesystem::path _root;
};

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
