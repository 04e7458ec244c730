/*
 * Holds triangle meshes as plain lists and works out what drawing needs from them when it is first
 * asked for. Built-in shapes come from a table shared by the whole process and filled on demand;
 * other meshes are read from data and checked before a field accepts them. The getters for
 * normals, colours and bounds all go through Prepare, which fills separate cached members once and
 * leaves the given lists untouched.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <glm/geometric.hpp>

#include "engine/render/internal/Primitives.h"

namespace engine {

MeshData::MeshData(std::vector<glm::vec3> vertices, std::vector<int> indices, std::vector<glm::vec3> normals,
                   std::vector<Color> colors)
    : _vertices(std::move(vertices)),
      _indices(std::move(indices)),
      _normals(std::move(normals)),
      _colors(std::move(colors)) {}

std::shared_ptr<const MeshData> MeshData::Primitive(std::string_view name) {
    // Built once per process: primitives never change, so every world shares them.
    static std::mutex mutex;
    // The transparent comparator lets find take the string_view directly, so a lookup builds no
    // string.
    static std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> built;
    std::lock_guard lock(mutex);
    if (auto it = built.find(name); it != built.end()) return it->second;
    std::shared_ptr<const MeshData> mesh = BuildPrimitive(name);
    // Only real primitives are kept. An unknown name, such as that of a mesh resource, gives null
    // and adds no entry.
    if (mesh) built.emplace(std::string(name), mesh);
    return mesh;
}

// Stops at the first problem found. The vertex count bounds each index: with 3 vertices, 0 to 2
// pass and 3 is refused. Empty normals or colours pass because Prepare fills them in, but a list
// of another length is refused.
std::string MeshData::Validate() const {
    if (_vertices.empty()) return "the mesh has no vertices";
    if (_indices.empty() || _indices.size() % 3 != 0)
        return "the index count (" + std::to_string(_indices.size()) + ") is not a positive multiple of 3";
    for (size_t i = 0; i < _indices.size(); ++i)
        if (_indices[i] < 0 || static_cast<size_t>(_indices[i]) >= _vertices.size())
            return "index " + std::to_string(i) + " (" + std::to_string(_indices[i]) + ") is outside the " +
                   std::to_string(_vertices.size()) + " vertices";
    if (!_normals.empty() && _normals.size() != _vertices.size())
        return std::to_string(_normals.size()) + " normals for " + std::to_string(_vertices.size()) +
               " vertices";
    if (!_colors.empty() && _colors.size() != _vertices.size())
        return std::to_string(_colors.size()) + " colors for " + std::to_string(_vertices.size()) +
               " vertices";
    return "";
}

const std::vector<glm::vec3>& MeshData::Normals() const {
    Prepare();
    return _finalNormals;
}

const std::vector<Color>& MeshData::Colors() const {
    Prepare();
    return _finalColors;
}

const MeshBounds& MeshData::Bounds() const {
    Prepare();
    return _bounds;
}

void MeshData::Prepare() const {
    if (_prepared) return;
    _prepared = true;
    const size_t count = _vertices.size();

    _finalNormals = _normals;
    // A list of the wrong length counts as none given, so there is one normal per vertex either
    // way.
    if (_finalNormals.size() != count) {
        _finalNormals.assign(count, glm::vec3(0.f));
        for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
            const auto a = static_cast<size_t>(_indices[i]), b = static_cast<size_t>(_indices[i + 1]),
                       c = static_cast<size_t>(_indices[i + 2]);
            // Prepare does not rely on Validate having run, so a triangle with an index out of
            // range is skipped. A negative index becomes a huge size_t and fails the same test.
            if (a >= count || b >= count || c >= count) continue;
            // Unnormalised: larger faces weigh more in the average.
            const glm::vec3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            _finalNormals[a] += face;
            _finalNormals[b] += face;
            _finalNormals[c] += face;
        }
    }
    for (glm::vec3& n : _finalNormals) {
        const float length = glm::length(n);
        // A vertex that no face uses, or whose faces cancel out, has a sum near zero with no
        // usable direction, so it points up instead of dividing by zero.
        n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
    }

    _finalColors = _colors.size() == count ? _colors : std::vector<Color>(count, Color{});

    // Without vertices the bounds keep their default, radius 0 at the origin.
    if (count == 0) return;
    glm::vec3 low = _vertices[0], high = _vertices[0];
    for (const glm::vec3& v : _vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    // The centre is the middle of the bounding box and the radius reaches the farthest vertex:
    // about 0.87, the root of 0.75, for the 1 x 1 x 1 box.
    _bounds.center = (low + high) * 0.5f;
    _bounds.radius = 0.f;
    for (const glm::vec3& v : _vertices)
        _bounds.radius = std::max(_bounds.radius, glm::length(v - _bounds.center));
}

void FieldCodec<std::shared_ptr<const MeshData>>::Read(const Value& v, std::shared_ptr<const MeshData>& out,
                                                       ReadContext& c) {
    if (v.IsNull()) {
        out = nullptr;
        return;
    }
    if (!v.IsString()) c.Fail("expected primitive or mesh resource name");
    // Primitive names win over a mesh resource of the same name.
    if (auto primitive = MeshData::Primitive(v.AsString())) {
        out = primitive;
        return;
    }
    std::shared_ptr<MeshData> mesh;
    FieldCodec<std::shared_ptr<MeshData>>::Read(v, mesh, c);
    if (const std::string problem = mesh->Validate(); !problem.empty())
        c.Fail("mesh \"" + v.AsString() + "\": " + problem);
    out = std::move(mesh);
}

Value FieldCodec<std::shared_ptr<const MeshData>>::Write(const std::shared_ptr<const MeshData>& v,
                                                         WriteContext&) {
    if (!v) return Value();
    if (!v->PrimitiveName().empty()) return Value(v->PrimitiveName());
    return detail::WriteAssetReference(v.get());
}

}  // namespace engine
