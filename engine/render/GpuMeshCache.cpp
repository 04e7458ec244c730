/*
 * Keeps one set of GL buffers per live mesh, uploaded at the first request, plus a coarse set for
 * primitives that have one. Entries are keyed by the mesh's address but hold only a weak
 * reference, so the cache does not keep meshes alive. A dead mesh's buffers stay until Sweep,
 * Release or a lookup at the same address frees them.
 */
#include "engine/render/internal/GpuMeshCache.h"

#include <GLES3/gl3.h>

#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/internal/Primitives.h"

namespace engine {
namespace {

// Interleaved layout of the vertex buffer; Upload takes its stride and attribute offsets from this
// struct.
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
};

}  // namespace

const GpuMesh& GpuMeshCache::Get(const std::shared_ptr<const MeshData>& mesh) {
    return Find(mesh).gpu;
}

// Falls back to the full mesh when no coarse one was uploaded, which shows as a vertex array name
// of 0.
const GpuMesh& GpuMeshCache::Caster(const std::shared_ptr<const MeshData>& mesh) {
    const Entry& entry = Find(mesh);
    return entry.caster.vertexArray ? entry.caster : entry.gpu;
}

// Uploads on a miss, so the first request for a mesh needs a current GL context and a non-null
// pointer.
GpuMeshCache::Entry& GpuMeshCache::Find(const std::shared_ptr<const MeshData>& mesh) {
    auto it = _entries.find(mesh.get());
    if (it != _entries.end()) {
        // A new mesh at the address of a freed one is a different mesh.
        if (it->second.source.lock() == mesh) return it->second;
        // The old buffers must be freed before the entry goes, since it holds their only names.
        Free(it->second);
        _entries.erase(it);
    }
    Entry entry{mesh, Upload(*mesh), {}};
    if (const auto coarse = BuildCoarsePrimitive(mesh->PrimitiveName())) entry.caster = Upload(*coarse);
    return _entries.emplace(mesh.get(), entry).first->second;
}

// Normals and colours are read by position index, so both must be at least as long as the
// positions.
GpuMesh GpuMeshCache::Upload(const MeshData& mesh) {
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    std::vector<Vertex> vertices(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        vertices[i] = {{positions[i].x, positions[i].y, positions[i].z},
                       {normals[i].x, normals[i].y, normals[i].z},
                       {colors[i].r, colors[i].g, colors[i].b, colors[i].a}};
    std::vector<GLuint> indices(mesh.Indices().begin(), mesh.Indices().end());

    GpuMesh gpu;
    gpu.indexCount = static_cast<int>(indices.size());
    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indexBuffer);
    // Bound while the vertex array is, so the array remembers it and a draw need not bind it
    // again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    // Locations 3 to 7 advance once per instance. Only their divisor is set here: the drawing code
    // has to point them at a buffer before it draws.
    for (GLuint column = 3; column < 8; ++column) {
        glEnableVertexAttribArray(column);
        glVertexAttribDivisor(column, 1);
    }
    // Unbinding keeps later index buffer bindings from changing this vertex array.
    glBindVertexArray(0);
    return gpu;
}

void GpuMeshCache::Sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            // Erasing returns the next entry, so the iterator advances here only when nothing was
            // erased.
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Release() {
    for (auto& [key, entry] : _entries)
        Free(entry);
    _entries.clear();
}

void GpuMeshCache::Free(Entry& entry) {
    // Names of 0 (a mesh without a stand-in) are ignored by GL.
    for (GpuMesh* gpu : {&entry.gpu, &entry.caster}) {
        glDeleteVertexArrays(1, &gpu->vertexArray);
        glDeleteBuffers(1, &gpu->vertexBuffer);
        glDeleteBuffers(1, &gpu->indexBuffer);
        *gpu = {};
    }
}

}  // namespace engine
