#pragma once
#include <string>

namespace engine {

/// A shared, read-mostly data asset loaded by resource name (settings records, rifle stats,
/// sounds, sprites, meshes). Loaded once per world and shared by every reference.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& ResourceName() const { return _resourceName; }
    /// Called once its fields have been read from its file: where a record applies the limits
    /// its editor would have applied.
    virtual void OnLoaded() {}

private:
    friend class Resources;
    std::string _resourceName;
};

}  // namespace engine
