/*
 * Collects textured quads in world space and draws them all in one call, either alpha-blended or
 * additive, with distance fog. AddQuad appends four vertices per quad; Draw uploads them and
 * reuses an index buffer that grows only when needed. Initialize must succeed before Draw, which
 * leaves the collected quads in place.
 */
#include "engine/render/internal/SpriteBatch.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/RenderStats.h"
#include "engine/render/internal/Shaders.h"

namespace engine {

// The attributes are listed in the order of the sprite shader's locations: position, uv, colour. A
// failed build returns before the stream is created.
bool SpriteBatch::Initialize(std::string& error, ProgramBinaryCache* programs) {
    if (!_program.Build("sprite", shaders::SpriteVertex, shaders::SpriteFragment, error, programs))
        return false;
    _stream.Create(
        sizeof(Vertex),
        {{3, offsetof(Vertex, position)}, {2, offsetof(Vertex, uv)}, {4, offsetof(Vertex, color)}});
    return true;
}

void SpriteBatch::Release() {
    _program.Release();
    _stream.Release();
    // The indices go with the stream, so the next Draw must upload them again.
    _indexCapacity = 0;
}

// Corners run bottom left, bottom right, top right, top left, the order the indices rely on. v is
// 1 at the bottom, putting the image's first row on top.
void SpriteBatch::AddQuad(const glm::vec3& center, const glm::vec3& halfRight, const glm::vec3& halfUp,
                          const glm::vec4& color) {
    _vertices.push_back({center - halfRight - halfUp, {0.f, 1.f}, color});
    _vertices.push_back({center + halfRight - halfUp, {1.f, 1.f}, color});
    _vertices.push_back({center + halfRight + halfUp, {1.f, 0.f}, color});
    _vertices.push_back({center - halfRight + halfUp, {0.f, 0.f}, color});
}

void SpriteBatch::Draw(unsigned texture, bool additive, const ViewParameters& view, RenderStats& stats) {
    if (_vertices.empty()) return;
    const size_t quads = _vertices.size() / 4;
    // The index buffer binding belongs to the vertex array, so this comes before any index upload.
    _stream.Bind();
    if (quads > _indexCapacity) {
        // The same two triangles for every quad; grown by doubling.
        _indexCapacity = std::max(quads, _indexCapacity * 2);
        std::vector<GLuint> indices;
        indices.reserve(_indexCapacity * 6);
        for (GLuint q = 0; q < _indexCapacity; ++q)
            for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u})
                indices.push_back(q * 4 + corner);
        _stream.UploadIndices(indices.data(), indices.size() * sizeof(GLuint), false);
    }
    _stream.UploadVertices(_vertices.data(), _vertices.size() * sizeof(Vertex));

    _program.Use();
    glUniformMatrix4fv(_program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(_program.Uniform("uCameraPosition"), 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(_program.Uniform("uFogColor"), 1, glm::value_ptr(view.fogColor));
    glUniform2fv(_program.Uniform("uFogRange"), 1, glm::value_ptr(view.fogRange));
    glUniform1i(_program.Uniform("uAdditive"), additive ? 1 : 0);
    glUniform1i(_program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);

    glEnable(GL_BLEND);
    // Alpha gets its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes, overlapping quads do not cut each other out. These states stay set
    // afterwards, so the next pass must choose its own.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(quads * 2);
}

}  // namespace engine
