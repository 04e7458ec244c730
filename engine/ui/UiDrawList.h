#pragma once
// What the UI hands the renderer each frame: textured, coloured triangles in window pixels
// (origin top-left, y down), in draw order. The renderer owns GPU copies of the textures and
// re-uploads one when its version changes.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// RGBA8 pixels, rows top to bottom. Bump `version` after changing the pixels.
struct UiTexture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint32_t version = 1;
    /// Single-channel coverage (font atlases) stored as white with alpha = coverage.
    bool linearFilter = true;
};

struct UiVertex {
    glm::vec2 position;  // window pixels
    glm::vec2 uv;
    glm::vec4 color;  // multiplied with the texture; alpha includes group alpha
};

/// A run of indices drawn with one texture (null: plain colour) and an optional clip rectangle.
struct UiBatch {
    std::shared_ptr<const UiTexture> texture;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace engine
