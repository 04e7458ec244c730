/*
 * Draws a UI draw list with one shader and one vertex stream: the vertices and indices are
 * uploaded whole, then each non-empty batch becomes one indexed draw with its own texture. GL
 * textures are made when a batch first needs them and cached by the source's address, with a weak
 * reference that tells a live source from a freed one. Draw clears out dead sources before
 * anything else. Initialize has to succeed before Draw, and Release needs the GL context current.
 */
#include "engine/render/internal/UiPass.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderStats.h"
#include "engine/render/internal/GlTexture.h"
#include "engine/render/internal/Shaders.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

bool UiPass::Initialize(std::string& error, ProgramBinaryCache* programs) {
    if (!_program.Build("UI", shaders::UiVertex, shaders::UiFragment, error, programs)) return false;
    // The attributes are numbered in this order, 0 to 2, and the numbers have to agree with the
    // inputs of the UI vertex shader.
    _stream.Create(
        sizeof(UiVertex),
        {{2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)}, {4, offsetof(UiVertex, color)}});
    return true;
}

void UiPass::Release() {
    _program.Release();
    for (auto& [key, entry] : _textures)
        glDeleteTextures(1, &entry.texture);
    _textures.clear();
    _stream.Release();
}

unsigned UiPass::TextureFor(const std::shared_ptr<const UiTexture>& texture) {
    const UiTexture& t = *texture;
    // Zero tells Draw to use the plain texture. The sides are widened before multiplying, so a
    // large image cannot overflow int; a 2 by 3 image needs exactly 24 bytes.
    if (t.width <= 0 || t.height <= 0 ||
        t.rgba.size() != static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4)
        return 0;
    auto it = _textures.find(texture.get());
    // An expired reference locks to null, which never equals the live texture passed in.
    if (it != _textures.end() && it->second.source.lock() != texture) {
        // Another texture now lives at a freed one's address.
        glDeleteTextures(1, &it->second.texture);
        _textures.erase(it);
        it = _textures.end();
    }
    const RgbaImage image{t.width, t.height, t.rgba};
    if (it == _textures.end()) {
        const unsigned id = CreateTexture(image, t.linearFilter, false);
        _textures.emplace(texture.get(), Entry{texture, id, t.version});
        return id;
    }
    // Pixels are compared by version only: a source edited without a new version keeps its old
    // picture on screen.
    if (it->second.version != t.version) {
        UploadTexture(it->second.texture, image, t.linearFilter, false);
        it->second.version = t.version;
    }
    return it->second.texture;
}

void UiPass::Draw(const UiDrawList& list, glm::vec2 screenSize, unsigned plainTexture, RenderStats& stats) {
    // This runs ahead of the early return, so textures are freed even in frames without any UI.
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    if (list.batches.empty() || list.vertices.empty()) return;
    // Indices outside the vertices would make GL read past the buffer: such a list is not drawn.
    for (uint32_t index : list.indices) {
        if (index < list.vertices.size()) continue;
        // The flag is shared with the batch check below: one report from either silences both.
        if (!_reportedBadList)
            Log::Error("renderer: the UI draw list has index " + std::to_string(index) + " for " +
                       std::to_string(list.vertices.size()) + " vertices; the UI is not drawn");
        _reportedBadList = true;
        return;
    }

    _stream.Bind();
    _stream.UploadVertices(list.vertices.data(), list.vertices.size() * sizeof(UiVertex));
    _stream.UploadIndices(list.indices.data(), list.indices.size() * sizeof(uint32_t), true);

    _program.Use();
    glUniform2f(_program.Uniform("uScreenSize"), screenSize.x, screenSize.y);
    glUniform1i(_program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays opaque: 0.5 over 1 gives 0.5
    // + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    for (const UiBatch& batch : list.batches) {
        if (batch.indexCount == 0) continue;
        // The sum is taken in size_t so that it cannot wrap around and pass the test.
        if (static_cast<size_t>(batch.firstIndex) + batch.indexCount > list.indices.size()) {
            if (!_reportedBadList)
                Log::Error(
                    "renderer: a UI batch reaches past the draw list's indices; the rest of the UI is "
                    "skipped");
            _reportedBadList = true;
            break;
        }
        unsigned texture = batch.texture ? TextureFor(batch.texture) : plainTexture;
        if (!texture) texture = plainTexture;
        glBindTexture(GL_TEXTURE_2D, texture);
        // With an index buffer bound, the last argument is a byte offset: firstIndex 6 starts at
        // byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += batch.indexCount / 3;
    }
    // Unbound so that a later index buffer binding does not end up in this stream's vertex array.
    glBindVertexArray(0);
}

}  // namespace engine
