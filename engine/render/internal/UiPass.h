#pragma once
// Draws the UI's triangles over the frame in window pixels, one draw call per batch. Textures
// are uploaded on first sight and again when their version changes; copies of textures that
// no longer exist are freed. Internal to engine/render.
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/render/internal/GlProgram.h"
#include "engine/render/internal/GlVertexStream.h"

namespace engine {

class ProgramBinaryCache;

struct RenderStats;
struct UiDrawList;
struct UiTexture;

class UiPass {
public:
    /// Builds the program, through `programs` when given (see GlProgram::Build).
    bool Initialize(std::string& error, ProgramBinaryCache* programs = nullptr);
    void Release();
    /// `plainTexture` (white) stands in for batches without a texture.
    void Draw(const UiDrawList& list, glm::vec2 screenSize, unsigned plainTexture, RenderStats& stats);
    size_t TextureCount() const { return _textures.size(); }

private:
    struct Entry {
        std::weak_ptr<const UiTexture> source;
        unsigned texture = 0;
        uint32_t version = 0;
    };
    unsigned TextureFor(const std::shared_ptr<const UiTexture>& texture);

    GlProgram _program;
    GlVertexStream _stream;
    std::unordered_map<const UiTexture*, Entry> _textures;
    bool _reportedBadList = false;  // reported once, not every frame
};

}  // namespace engine
