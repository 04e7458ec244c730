#pragma once
// The live object tree as JSON (--dump-objects): an array of root objects, each
//   {"name", "tag", "layer", "active", "persistent", "scene", "position": [x, y, z],
//    "components": ["TypeName", ...], "children": [...]}
// where "active" is the object's own flag and "position" its world position.
#include <filesystem>

#include "engine/core/Value.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace app {

engine::Value DumpObjects(const engine::World& world);
/// The registered short name of the component's type, else its demangled C++ name.
std::string ComponentTypeName(const engine::Component& component);
void WriteObjectDump(const std::filesystem::path& path, const engine::World& world);

}  // namespace app
