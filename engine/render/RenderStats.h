#pragma once
#include <cstdint>

namespace engine {

/// What the renderer drew in its last frame.
struct RenderStats {
    /// Every draw call: shadow map, meshes, projections, particles and UI.
    int drawCalls = 0;
    int64_t triangles = 0;
    /// Mesh renderers drawn in the main view (after culling).
    int meshInstances = 0;
    int shadowCasters = 0;
    int particles = 0;
};

}  // namespace engine
