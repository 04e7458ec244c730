/*
 * Appends textured triangles to a draw list held elsewhere, growing the last batch for as long as
 * the texture stays the same.
 */
#include "engine/ui/internal/UiDrawBuilder.h"

namespace engine {

void UiDrawBuilder::Add(const std::shared_ptr<const UiTexture>& texture, std::span<const UiVertex> vertices,
                        std::span<const uint32_t> indices) {
    if (vertices.empty() || indices.empty()) return;
    const auto base = static_cast<uint32_t>(_list.vertices.size());
    _list.vertices.insert(_list.vertices.end(), vertices.begin(), vertices.end());
    // Only the last batch is compared, which keeps the draw order: textures A, B, A make three
    // batches.
    if (_list.batches.empty() || _list.batches.back().texture != texture) {
        UiBatch batch;
        batch.texture = texture;
        batch.firstIndex = static_cast<uint32_t>(_list.indices.size());
        _list.batches.push_back(std::move(batch));
    }
    // Indices count from their own first vertex; after 4 earlier vertices, 0, 1, 2 become 4, 5, 6.
    for (uint32_t index : indices)
        _list.indices.push_back(base + index);
    _list.batches.back().indexCount += static_cast<uint32_t>(indices.size());
}

void UiDrawBuilder::AddQuad(const std::shared_ptr<const UiTexture>& texture, const UiVertex (&corners)[4]) {
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners must run around
    // the quad's edge.
    static constexpr uint32_t kIndices[] = {0, 1, 2, 0, 2, 3};
    Add(texture, corners, kIndices);
}

}  // namespace engine
