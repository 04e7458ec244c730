#pragma once
// GPU copies of meshes, uploaded on first sight and freed once their mesh is gone. Internal to
// engine/render. GL objects are freed by Release() only: the renderer calls it while their
// context is current, and skips it when the context has gone (taking them along).
#include <memory>
#include <unordered_map>

namespace engine {

class MeshData;

struct GpuMesh {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    /// The shadow pass's copy (BuildCasterMesh): positions only, with the model matrix
    /// (attributes 3..6) as for the mesh.
    unsigned casterVertexArray = 0;
    unsigned casterVertexBuffer = 0;
    unsigned casterIndexBuffer = 0;
    int casterIndexCount = 0;
};

class GpuMeshCache {
public:
    /// The GPU copy of `mesh`; its vertex array also has the per-instance model matrix
    /// (attributes 3..6) and colour (7) enabled, read from whatever buffer is bound when they are pointed.
    const GpuMesh& Get(const std::shared_ptr<const MeshData>& mesh);
    /// Frees the copies of meshes that no longer exist.
    void Sweep();
    void Release();
    size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const MeshData> source;
        GpuMesh gpu;
    };
    static void Free(GpuMesh& gpu);

    std::unordered_map<const MeshData*, Entry> _entries;
};

}  // namespace engine
