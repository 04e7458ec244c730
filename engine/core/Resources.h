#pragma once
// Data assets by resource name (assets/resources/<Name>.json, {"type": "<TypeName>", fields...}),
// and prefab templates (assets/prefabs/<Name>.json, one object tree). Each is loaded once per
// world and shared. Prefab templates are objects that are never active, found or updated; they
// serve only as originals for World::Instantiate.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Asset.h"

namespace engine {

class GameObject;
class World;

class Resources {
public:
    explicit Resources(World& world) : _world(world) {}

    /// Loads (or returns the cached) asset; a missing file, bad data or a type that is not T
    /// throws DataError naming the file.
    template <class T>
    std::shared_ptr<T> Load(const std::string& name) {
        auto asset = std::dynamic_pointer_cast<T>(LoadAsset(name, std::type_index(typeid(T))));
        return asset;
    }
    /// As Load, but null (and no exception) when the resource file does not exist.
    template <class T>
    std::shared_ptr<T> TryLoad(const std::string& name) {
        if (!Exists(name)) return nullptr;
        return Load<T>(name);
    }
    std::shared_ptr<Asset> LoadAsset(const std::string& name, std::type_index expected);
    bool Exists(const std::string& name) const;

    /// Prefabs inside prefabs, file in file, go at most this deep: a deeper chain is an error
    /// rather than a stack overflow or a start that takes minutes.
    static constexpr int MaxPrefabDepth = 32;

    /// The template object of assets/prefabs/<name>.json; throws DataError when it cannot load
    /// (prefabs nested deeper than MaxPrefabDepth among them).
    GameObject& LoadPrefab(const std::string& name);

    std::filesystem::path ResourcePath(const std::string& name) const;
    std::filesystem::path PrefabPath(const std::string& name) const;
    std::filesystem::path AssetRoot() const;

private:
    friend class World;

    World& _world;
    std::unordered_map<std::string, std::shared_ptr<Asset>> _assets;
    std::unordered_map<std::string, GameObject*> _prefabs;
    int _prefabDepth = 0;  // prefab loads in progress, one inside the other
};

}  // namespace engine
