/*
 * Keeps an offscreen colour texture with a depth buffer for the 3D scene, and draws that texture
 * over the framebuffer bound at the time, stretched to its size. Initialize comes first, then
 * Prepare whenever the scene's size may have changed, then CopyTo once the scene is drawn. Every
 * call needs the GL context current.
 */
#include "engine/render/internal/SceneTarget.h"

#include <GLES3/gl3.h>

#include <cstdio>

#include "engine/render/internal/Shaders.h"

namespace engine {

bool SceneTarget::Initialize(std::string& error, ProgramBinaryCache* programs) {
    if (!_program.Build("scene copy", shaders::SceneCopyVertex, shaders::SceneCopyFragment, error, programs))
        return false;
    // The copy's triangle comes from gl_VertexID; a vertex array of its own keeps the mesh
    // arrays' attributes out of it.
    glGenVertexArrays(1, &_vertexArray);
    return true;
}

bool SceneTarget::Prepare(int width, int height, std::string& error) {
    // The size is recorded only after a complete build, so a failed attempt is retried on the next
    // call. When nothing changed, the current bindings are left alone.
    if (_framebuffer && width == _width && height == _height) return true;
    ReleaseTarget();
    glGenTextures(1, &_color);
    glBindTexture(GL_TEXTURE_2D, _color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has only level 0, and GL's default minifying filter expects mipmaps: without
    // this line it would sample as incomplete. Linear filtering also smooths the copy when the
    // sizes differ.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The status had to be read while this framebuffer was bound. A rebuild ends with framebuffer
    // 0 bound, so the caller binds its target afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char text[96];
        std::snprintf(text, sizeof text, "the scene's %d x %d target is incomplete (status 0x%04x)", width,
                      height, status);
        error = text;
        ReleaseTarget();
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

void SceneTarget::CopyTo(int width, int height) const {
    glViewport(0, 0, width, height);
    // None of this state is restored. Later passes set their own, and a depth clear needs the
    // depth mask on again.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    _program.Use();
    glUniform1i(_program.Uniform("uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _color);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void SceneTarget::ReleaseTarget() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_color) glDeleteTextures(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    // Zeroed names make a repeated release do nothing and force the next Prepare to rebuild.
    _framebuffer = _color = _depth = 0;
    _width = _height = 0;
}

void SceneTarget::Release() {
    ReleaseTarget();
    _program.Release();
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
    _vertexArray = 0;
}

}  // namespace engine
