/*
 * Holds RGBA pixels as tightly packed bytes and moves them between memory and image files. Loading
 * reads the whole file under a size cap and then decodes it from memory; saving encodes the whole
 * PNG in memory and then hands the bytes to WriteOutputFile. Failures come back as text in
 * `error`, which success leaves untouched.
 */
#include "engine/render/RgbaImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/FileRead.h"
#include "engine/core/Value.h"
#include "engine/ui/ImageDecoder.h"
#include "engine/ui/UiDrawList.h"

// The encoder and the filter are compiled here with internal linkage, so that another module
// that also uses stb cannot clash with them. Decoding has its one home in engine/ui.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// Far above any icon or texture the game ships.
constexpr size_t kMaxImageFileBytes = 64u << 20;

}  // namespace

glm::u8vec4 RgbaImage::At(int x, int y) const {
    // Widened to size_t before multiplying, so a large image cannot overflow int. With width 4,
    // pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24. Coordinates are not checked here; the
    // caller keeps them inside the image.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

RgbaImage HalfSize(const RgbaImage& image) {
    // Odd sizes round down and a side of 1 stays 1: 5 x 1 becomes 2 x 1.
    RgbaImage half{std::max(1, image.width / 2), std::max(1, image.height / 2), {}};
    half.rgba.resize(static_cast<size_t>(half.width) * static_cast<size_t>(half.height) * 4);
    // A stride of 0 means packed rows. Of 4 channels, index 3 is alpha; with flags 0 the colours
    // are weighted by it, so transparent pixels do not bleed into visible edges.
    stbir_resize_uint8_srgb(image.rgba.data(), image.width, image.height, 0, half.rgba.data(), half.width,
                            half.height, 0, 4, 3, 0);
    return half;
}

std::optional<RgbaImage> LoadImageFile(const std::filesystem::path& path, std::string& error) {
    std::string bytes;
    try {
        bytes = ReadWholeFile(path, "image file", kMaxImageFileBytes);
    } catch (const DataError& e) {
        error = e.what();
        return std::nullopt;
    }
    UiTexture decoded;
    std::string reason;
    if (!DecodeImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, decoded, reason)) {
        error = path.string() + ": cannot read image: " + reason;
        return std::nullopt;
    }
    return RgbaImage{decoded.width, decoded.height, std::move(decoded.rgba)};
}

bool WritePngFile(const std::filesystem::path& path, const RgbaImage& image, std::string& error,
                  const OutputRules& rules) {
    // The encoder reads width * height * 4 bytes unchecked, so the buffer must match the
    // dimensions exactly.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = path.string() + ": cannot write an empty image";
        return false;
    }
    int length = 0;
    unsigned char* png =
        stbi_write_png_to_mem(image.rgba.data(), image.width * 4, image.width, image.height, 4, &length);
    if (!png) {
        error = path.string() + ": cannot encode PNG";
        return false;
    }
    const std::string reason =
        WriteOutputFile(path, {reinterpret_cast<const char*>(png), static_cast<size_t>(length)}, rules);
    // Freed only after the write has used the bytes, and before the branch, so that both outcomes
    // release it.
    STBIW_FREE(png);
    if (!reason.empty()) {
        error = path.string() + ": cannot write PNG: " + reason;
        return false;
    }
    return true;
}

}  // namespace engine
