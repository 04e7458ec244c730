#include "engine/render/SpriteBatch.h"

#include <GLES3/gl3.h>

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/RenderStats.h"
#include "engine/render/Shaders.h"

namespace engine {

bool SpriteBatch::Initialize(std::string& error) {
    if (!_program.Build("sprite", shaders::SpriteVertex, shaders::SpriteFragment, error)) return false;
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    return true;
}

void SpriteBatch::Release() {
    _program.Release();
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    _vertexArray = _vertexBuffer = _indexBuffer = 0;
    _indexCapacity = 0;
}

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
    glBindVertexArray(_vertexArray);
    if (quads > _indexCapacity) {
        // The same two triangles for every quad; grown by doubling.
        _indexCapacity = std::max(quads, _indexCapacity * 2);
        std::vector<GLuint> indices;
        indices.reserve(_indexCapacity * 6);
        for (GLuint q = 0; q < _indexCapacity; ++q)
            for (GLuint corner : {0u, 1u, 2u, 0u, 2u, 3u})
                indices.push_back(q * 4 + corner);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);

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
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(quads * 2);
}

}  // namespace engine
