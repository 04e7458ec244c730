/*
 * Reduces a mesh to bare positions and triangles, welding vertices that share a position so that
 * neighbouring triangles share indices even where their normals or colours differ.
 */
#include "engine/render/internal/CasterMesh.h"

#include <bit>
#include <unordered_map>

#include "engine/render/MeshData.h"
#include "engine/render/internal/Primitives.h"

namespace engine {
namespace {

struct PositionHash {
    size_t operator()(const glm::vec3& p) const {
        // Adding zero turns -0 into +0, which compare equal and must hash alike.
        const auto bits = [](float f) { return static_cast<size_t>(std::bit_cast<uint32_t>(f + 0.f)); };
        return (bits(p.x) * 73856093u) ^ (bits(p.y) * 19349663u) ^ (bits(p.z) * 83492791u);
    }
};

}  // namespace

CasterMesh BuildCasterMesh(const MeshData& mesh) {
    // A mesh whose primitive name has a coarse version is built from that; the others use their
    // own vertices.
    const std::shared_ptr<const MeshData> coarse = BuildCoarsePrimitive(mesh.PrimitiveName());
    const MeshData& source = coarse ? *coarse : mesh;
    CasterMesh caster;
    std::unordered_map<glm::vec3, uint32_t, PositionHash> index;
    std::vector<uint32_t> welded;
    welded.reserve(source.Vertices().size());
    for (const glm::vec3& p : source.Vertices()) {
        // The index offered is the next free slot, taken only by a new position: A, B, A gives
        // welded indices 0, 1, 0.
        auto [it, added] = index.try_emplace(p, static_cast<uint32_t>(caster.positions.size()));
        if (added) caster.positions.push_back(p);
        welded.push_back(it->second);
    }
    const std::vector<int>& indices = source.Indices();
    caster.indices.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = welded[indices[i]], b = welded[indices[i + 1]], c = welded[indices[i + 2]];
        // Welding can merge two corners, and such a triangle has no area.
        if (a == b || b == c || a == c) continue;
        caster.indices.insert(caster.indices.end(), {a, b, c});
    }
    return caster;
}

}  // namespace engine
