#pragma once
#include <string>

namespace engine {

/// A shared, read-mostly data asset loaded by resource name (settings records, rifle stats,
/// sounds, sprites, meshes). Loaded once per world and shared by every reference.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& ResourceName() const { return _resourceName; }

private:
    friend class Resources;
    std::string _resourceName;
};

}  // namespace engine
