#pragma once
// RGBA8 images in memory and as PNG files (read by engine/ui's decoder, written by stb_image_write
// behind this seam).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/OutputFile.h"

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    /// Rows top to bottom, four bytes a pixel.
    std::vector<uint8_t> rgba;

    /// The pixel at (x, y) from the top-left corner, each channel 0..255.
    glm::u8vec4 At(int x, int y) const;
};

/// The image at half its width and height (at least one pixel each), filtered in sRGB with
/// alpha weighting: the next level of a mipmap chain.
RgbaImage HalfSize(const RgbaImage& image);

/// Reads an image file as RGBA; none, with `error` set, when it cannot.
std::optional<RgbaImage> LoadImageFile(const std::filesystem::path& path, std::string& error);
/// Writes a PNG by WriteOutputFile; false, with `error` set, when it cannot.
bool WritePngFile(const std::filesystem::path& path, const RgbaImage& image, std::string& error,
                  const OutputRules& rules = {});

}  // namespace engine
