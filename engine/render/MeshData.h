#pragma once
// Triangle meshes: the built-in primitives and data-defined meshes loaded by resource name
// (assets/resources/<Name>.json):
//
//   {"type": "Mesh", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "indices": [0, 1, 2],
//    "colors": ["#ff0000", "#00ff00", "#0000ff"]}
//
// "normals" and "colors" are optional (normals are then averaged from the faces, colours are
// white). A front face winds so that cross(b - a, c - a) points out of the surface, which is
// clockwise as the viewer sees it in our left-handed world.
//
// Primitives, all centred on the origin: "Box" (1 x 1 x 1), "Sphere" (diameter 1), "Capsule"
// (diameter 1, height 2), "Cylinder" and "Cone" (diameter 1, height 1, the cone's apex up) and
// "Plane" (1 x 1 on the xz plane, facing +y).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Color.h"
#include "engine/core/Reflection.h"

namespace engine {

struct MeshBounds {
    glm::vec3 center{0.f};
    float radius = 0.f;
};

class MeshData : public Asset {
public:
    static void Reflect(auto& type) {
        type.Field("vertices", &MeshData::_vertices)
            .Field("indices", &MeshData::_indices)
            .Field("normals", &MeshData::_normals)
            .Field("colors", &MeshData::_colors);
    }

    MeshData() = default;
    MeshData(std::vector<glm::vec3> vertices, std::vector<int> indices, std::vector<glm::vec3> normals = {},
             std::vector<Color> colors = {});

    /// The shared built-in mesh of this name, or null when `name` is not a primitive.
    static std::shared_ptr<const MeshData> Primitive(std::string_view name);
    /// The primitive's name ("Box", ...), or "" for data-defined meshes.
    const std::string& PrimitiveName() const { return _primitiveName; }

    /// "" when the lists fit together, else what is wrong with them.
    std::string Validate() const;

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    /// One per vertex: the given normals, or ones averaged from the faces.
    const std::vector<glm::vec3>& Normals() const;
    /// One per vertex: the given colours, or white.
    const std::vector<Color>& Colors() const;
    /// A sphere around every vertex.
    const MeshBounds& Bounds() const;
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }

private:
    friend std::shared_ptr<MeshData> BuildPrimitive(std::string_view name);
    void Prepare() const;

    std::vector<glm::vec3> _vertices;
    std::vector<int> _indices;
    std::vector<glm::vec3> _normals;
    std::vector<Color> _colors;
    std::string _primitiveName;

    // Filled on first use, so that meshes read field by field need no finishing call.
    mutable bool _prepared = false;
    mutable std::vector<glm::vec3> _finalNormals;
    mutable std::vector<Color> _finalColors;
    mutable MeshBounds _bounds;
};

/// Mesh fields read a primitive name or a mesh resource name, checked as they load.
template <>
struct FieldCodec<std::shared_ptr<const MeshData>> {
    static void Read(const Value& v, std::shared_ptr<const MeshData>& out, ReadContext& c);
    static Value Write(const std::shared_ptr<const MeshData>& v, WriteContext&);
    static void Copy(const std::shared_ptr<const MeshData>& from, std::shared_ptr<const MeshData>& to,
                     CloneContext&) {
        to = from;
    }
};

}  // namespace engine
