/*
 * Fits an orthographic light projection around the near part of the camera's view, and owns the
 * depth texture and framebuffer that casters are drawn into. Prepare must succeed before Begin,
 * which directs drawing into the map; the caller then restores its own framebuffer and viewport.
 * LightMatrix uses none of that state, but its resolution should equal the prepared size, or its
 * snapping will not match the map's texels.
 */
#include "engine/render/internal/ShadowMap.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/render/Camera.h"

namespace engine {
namespace {

// Casters this far beyond the covered sphere, towards the light, still cast into it.
constexpr float kCasterReach = 80.f;

}  // namespace

// Encloses the covered view slice in a sphere, whose extent does not depend on where the camera
// looks, and moves the square over it in whole texels so that shadow edges do not shimmer. The
// direction is the way the light travels and must not be zero.
glm::mat4 ShadowMap::LightMatrix(const Camera& camera, const glm::vec3& direction, float distance,
                                 int resolution) {
    const float nearDepth = camera.NearClipPlane();
    // Keeps the slice from being empty: with the near plane at 0.1, a distance of 0 gives 0.11.
    const float farDepth = std::max(nearDepth + 0.01f, std::min(distance, camera.FarClipPlane()));
    glm::vec3 corners[8];
    int n = 0;
    for (float depth : {nearDepth, farDepth})
        for (float x : {0.f, 1.f})
            for (float y : {0.f, 1.f})
                corners[n++] = camera.ViewportToWorldPoint({x, y, depth});
    glm::vec3 center(0.f);
    for (const glm::vec3& c : corners)
        center += c / 8.f;
    float radius = 0.f;
    for (const glm::vec3& c : corners)
        radius = std::max(radius, glm::length(c - center));
    // Rounding the radius up keeps the square's size fixed while the camera turns a little.
    radius = std::ceil(radius);

    const glm::vec3 forward = glm::normalize(direction);
    // A light within about 8 degrees of vertical is nearly parallel to the y axis, which would
    // leave lookAt without a usable sideways axis.
    const glm::vec3 up = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The eye stays at the world origin, so the texel grid used below does not move with the
    // camera.
    const glm::mat4 view = glm::lookAtLH(glm::vec3(0.f), forward, up);
    glm::vec3 lightCenter = glm::vec3(view * glm::vec4(center, 1.f));
    // With radius 32 and 2048 texels, a texel is 0.03125 wide and an x of 10.05 snaps to 10.03125.
    const float texel = 2.f * radius / static_cast<float>(std::max(resolution, 1));
    lightCenter.x = std::floor(lightCenter.x / texel) * texel;
    lightCenter.y = std::floor(lightCenter.y / texel) * texel;
    const glm::mat4 projection = glm::orthoLH_NO(
        lightCenter.x - radius, lightCenter.x + radius, lightCenter.y - radius, lightCenter.y + radius,
        lightCenter.z - radius - kCasterReach, lightCenter.z + radius);
    return projection * view;
}

// Rebuilds only when the size changes. A failure releases everything, so the next call tries
// again.
bool ShadowMap::Prepare(int size, std::string& error) {
    if (_framebuffer && size == _size) return true;
    Release();
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison makes a lookup return 1 where the reference depth is at most the stored one,
    // meaning lit; linear filtering then blends four such results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
    // There is no colour attachment, so colour drawing and reading are both turned off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map's framebuffer is incomplete (status 0x" + [&] {
            char text[8];
            std::snprintf(text, sizeof text, "%04x", status);
            return std::string(text);
        }() + ")";
        Release();
        return false;
    }
    _size = size;
    return true;
}

void ShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size, _size);
    // Clearing depth obeys the depth mask, which a sprite draw leaves off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

// Zeroed names make a repeated call harmless and force Prepare to rebuild.
void ShadowMap::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_texture) glDeleteTextures(1, &_texture);
    _framebuffer = 0;
    _texture = 0;
    _size = 0;
}

}  // namespace engine
