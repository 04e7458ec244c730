#pragma once
// The live object tree as JSON (--dump-objects): an array of root objects, each
//   {"name", "tag", "layer", "active", "persistent", "scene", "position": [x, y, z],
//    "components": ["TypeName", ...], "children": [...]}
// where "active" is the object's own flag and "position" its world position. A UI element (an
// object with a rect transform) adds "screenRect": [x, y, width, height], the bounds of its
// rectangle in window pixels from the top-left, and "drawn", whether it put anything on the
// screen in the last frame; a drawn one adds "drawOrder", its place in that frame's draw order.
#include <filesystem>

#include "engine/core/OutputFile.h"
#include "engine/core/Value.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace app {

engine::Value DumpObjects(engine::World& world);
/// The registered short name of the component's type, else its demangled C++ name.
std::string ComponentTypeName(const engine::Component& component);
void WriteObjectDump(const std::filesystem::path& path, engine::World& world,
                     const engine::OutputRules& rules);

}  // namespace app
