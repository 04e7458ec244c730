#pragma once
// The triangles a mesh's shadow is drawn with. Internal to engine/render.
//
// The shadow pass needs positions only, so a caster keeps each distinct position once: a
// flat-shaded shape repeats its corners for every face (a box's 24 vertices are 8 corners), and
// the driver shades a vertex per index it has not seen. Round primitives cast through a coarser
// copy of themselves with the same bounds (see BuildCoarsePrimitive).
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class MeshData;

struct CasterMesh {
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
};

/// `mesh`'s triangles (or its coarse stand-in's) over its distinct positions, with the triangles
/// that collapse to a line or a point left out.
CasterMesh BuildCasterMesh(const MeshData& mesh);

}  // namespace engine
