#pragma once
// Textured, coloured quads in world space, drawn blended without writing depth: particles and
// ground projections. Internal to engine/render.
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/internal/GlProgram.h"
#include "engine/render/internal/GlVertexStream.h"

namespace engine {

class ProgramBinaryCache;

struct RenderStats;

/// Fog and camera values shared by the world-space passes.
struct ViewParameters {
    glm::mat4 viewProjection{1.f};
    glm::vec3 cameraPosition{0.f};
    glm::vec3 fogColor{0.f};
    /// Start and end distance; no fog when end <= start.
    glm::vec2 fogRange{0.f};
};

class SpriteBatch {
public:
    /// Builds the program, through `programs` when given (see GlProgram::Build).
    bool Initialize(std::string& error, ProgramBinaryCache* programs = nullptr);
    void Release();

    /// Starts a new set of quads.
    void Clear() { _vertices.clear(); }
    /// A quad centred at `center` spanning ±`halfRight` and ±`halfUp`.
    void AddQuad(const glm::vec3& center, const glm::vec3& halfRight, const glm::vec3& halfUp,
                 const glm::vec4& color);
    bool Empty() const { return _vertices.empty(); }
    /// Draws the quads with one texture, adding light or blending by alpha, in one call.
    void Draw(unsigned texture, bool additive, const ViewParameters& view, RenderStats& stats);

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

    GlProgram _program;
    GlVertexStream _stream;
    size_t _indexCapacity = 0;  // quads the index buffer holds
    std::vector<Vertex> _vertices;
};

}  // namespace engine
