#pragma once
// GL textures from images, and the images the renderer makes for itself. Internal to
// engine/render.
#include "engine/render/RgbaImage.h"

namespace engine {

/// A new RGBA texture (clamped at its edges); the caller deletes it.
unsigned CreateTexture(const RgbaImage& image, bool linearFilter, bool mipmaps);
/// Replaces a texture's pixels (and size).
void UploadTexture(unsigned texture, const RgbaImage& image, bool linearFilter, bool mipmaps);

/// A white ring on transparent ground, its band `width` (a fraction of the radius) wide, with
/// soft edges: the projector's texture when no sprite is named.
RgbaImage RingImage(int size, float width);
/// A white disc fading out to its edge: every particle's shape.
RgbaImage SoftDiscImage(int size);

}  // namespace engine
