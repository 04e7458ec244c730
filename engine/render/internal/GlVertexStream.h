#pragma once
// A vertex array with its own vertex and index buffers, for geometry written anew each frame
// (sprites, the UI). Internal to engine/render; needs a current GL context.
#include <cstddef>
#include <initializer_list>

namespace engine {

class GlVertexStream {
public:
    /// Float vertex attribute number i of the layout: `components` floats at byte `offset`.
    struct Attribute {
        int components;
        size_t offset;
    };

    /// Makes the array and buffers for vertices of `stride` bytes laid out as `attributes`.
    void Create(size_t stride, std::initializer_list<Attribute> attributes);
    void Release();

    /// Binds the array, and with it the index buffer, for uploads and draws.
    void Bind() const;
    /// Replaces the vertices (the array must be bound).
    void UploadVertices(const void* data, size_t bytes) const;
    /// Replaces the indices (the array must be bound); `everyFrame` false for indices kept.
    void UploadIndices(const void* data, size_t bytes, bool everyFrame) const;

private:
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
};

}  // namespace engine
