/*
 * Uploads RGBA images as clamped 2D textures and draws two white shapes, a ring and a soft disc,
 * whose form lies in the alpha channel alone. Both shapes go through RadialImage, which turns a
 * function of the distance from the centre into pixels.
 */
#include "engine/render/internal/GlTexture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

namespace engine {

// Fills an existing texture name and leaves it bound to GL_TEXTURE_2D on the active unit.
void UploadTexture(unsigned texture, const RgbaImage& image, bool linearFilter, bool mipmaps) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    const GLint magnify = linearFilter ? GL_LINEAR : GL_NEAREST;
    // Mipmaps count only with linear filtering; a nearest-filtered texture gets level 0 alone.
    const GLint minify = !linearFilter ? GL_NEAREST : mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!mipmaps || !linearFilter) return;
    // The chain is filtered here rather than by glGenerateMipmap: the textures are small, and a
    // software driver compiles a blit program for it that costs more than the filtering.
    RgbaImage level = image;
    // The chain has to reach 1x1, because GL treats a mipmapped texture with missing levels as
    // incomplete.
    for (GLint index = 1; level.width > 1 || level.height > 1; ++index) {
        level = HalfSize(level);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
    }
}

unsigned CreateTexture(const RgbaImage& image, bool linearFilter, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    UploadTexture(texture, image, linearFilter, mipmaps);
    return texture;
}

namespace {

/// A white image whose alpha at each pixel is `coverage(distance from the centre / radius)`.
template <class Coverage>
RgbaImage RadialImage(int size, Coverage coverage) {
    RgbaImage image{size, size,
                    std::vector<uint8_t>(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255)};
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres keeps the shape symmetric: with size 4, x = 0 gives -0.75
            // and x = 3 gives 0.75.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // Corner pixels lie beyond radius 1, so coverage has to handle distances up to about
            // 1.41.
            const float alpha = std::clamp(coverage(std::sqrt(dx * dx + dy * dy)), 0.f, 1.f);
            image
                .rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(std::lround(alpha * 255.f));
        }
    }
    return image;
}

}  // namespace

RgbaImage RingImage(int size, float width) {
    const float band = std::clamp(width, 0.01f, 1.f);
    const float edge = 2.f / static_cast<float>(size);  // about one texel of soft edge
    return RadialImage(size, [&](float r) {
        // Outer falls from 1 to 0 over the last edge width, and inner rises just inside the band.
        // Size 64 and width 0.06 give an edge of 0.03125: alpha climbs from r = 0.909 to 0.94,
        // stays full to 0.969 and reaches 0 at 1.
        const float outer = std::clamp((1.f - edge - r) / edge + 1.f, 0.f, 1.f);
        const float inner = std::clamp((r - (1.f - edge - band)) / edge, 0.f, 1.f);
        return std::min(outer, inner);
    });
}

RgbaImage SoftDiscImage(int size) {
    return RadialImage(size, [](float r) {
        const float t = std::clamp(1.f - r, 0.f, 1.f);
        // Smoothstep is flat at both ends, so neither the centre nor the rim shows a crease; r =
        // 0.5 gives 0.5.
        return t * t * (3.f - 2.f * t);
    });
}

}  // namespace engine
