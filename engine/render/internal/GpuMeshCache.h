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
};

class GpuMeshCache {
public:
    /// The GPU copy of `mesh`; its vertex array also has the per-instance model matrix
    /// (attributes 3..6) and colour (7) enabled, read from whatever buffer is bound when they are pointed.
    const GpuMesh& Get(const std::shared_ptr<const MeshData>& mesh);
    /// What `mesh`'s shadow is drawn with, laid out as Get's: the coarse stand-in of a round
    /// primitive (BuildCoarsePrimitive), made with its first upload, else the mesh's own copy.
    const GpuMesh& Caster(const std::shared_ptr<const MeshData>& mesh);
    /// Frees the copies of meshes that no longer exist.
    void Sweep();
    void Release();
    size_t Size() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const MeshData> source;
        GpuMesh gpu;
        /// Empty (no vertex array) when the mesh casts its shadow itself.
        GpuMesh caster;
    };
    Entry& Find(const std::shared_ptr<const MeshData>& mesh);
    static GpuMesh Upload(const MeshData& mesh);
    static void Free(Entry& entry);

    std::unordered_map<const MeshData*, Entry> _entries;
};

}  // namespace engine
