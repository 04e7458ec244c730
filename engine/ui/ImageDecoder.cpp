/*
 * Decodes PNG bytes held in memory into a texture of four bytes per pixel. The checks run from
 * cheap to costly: signature, header, size limit, then the full decode. A failure at any of them
 * sets the error and leaves the output texture untouched.
 */
#include "engine/ui/ImageDecoder.h"

#include <cstdint>
#include <cstring>
#include <string>

// The decoder is compiled here alone, its functions static to this file, so that no other
// library's copy can clash with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// Sprites larger than this are refused before any pixel memory is taken.
constexpr int kMaxImageSide = 8192;

}  // namespace

bool DecodeImage(std::span<const uint8_t> bytes, UiTexture& out, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first so that memcmp does not read past a short span.
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) {
        error = "no PNG signature";
        return false;
    }
    // The library takes the length as an int, so a longer span is refused before the cast.
    if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot read the header";
        return false;
    }
    // At the limit, the RGBA pixels take 8192 * 8192 * 4 bytes, or 256 MiB.
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        error = std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
                std::to_string(kMaxImageSide) + " on a side";
        return false;
    }
    // STBI_rgb_alpha forces four channels; the channels variable receives the file's own count, so
    // the size below multiplies by 4 instead.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                                            &channels, STBI_rgb_alpha);
    if (!pixels) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::memcpy(out.rgba.data(), pixels, out.rgba.size());
    stbi_image_free(pixels);
    // Raised once the new pixels are in place, so decoding into a reused texture counts as a
    // change.
    ++out.version;
    return true;
}

}  // namespace engine
