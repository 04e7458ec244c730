#pragma once
// Geometry of the built-in meshes (see MeshData.h for their names and sizes). Internal to
// engine/render.
#include <memory>
#include <string_view>

namespace engine {

class MeshData;

/// A new mesh of the named primitive, or null when `name` is none.
std::shared_ptr<MeshData> BuildPrimitive(std::string_view name);
/// A coarser copy of a round primitive ("Cylinder", "Cone", "Sphere", "Capsule") with the same
/// bounds, for drawing its shadow; null for the flat-sided ones and for names that are none.
std::shared_ptr<MeshData> BuildCoarsePrimitive(std::string_view name);

}  // namespace engine
