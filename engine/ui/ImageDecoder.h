#pragma once
// Decoding of PNG files for sprites and for the renderer's images: the one place the decoding
// library is compiled, inside ImageDecoder.cpp.
#include <cstdint>
#include <span>
#include <string>

#include "engine/ui/UiDrawList.h"

namespace engine {

/// Decodes PNG file bytes into RGBA8 pixels; false with `error` set when they are not an image.
bool DecodeImage(std::span<const uint8_t> bytes, UiTexture& out, std::string& error);

}  // namespace engine
