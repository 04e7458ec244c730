/*
 * Turns an image file into a sprite: the whole file is read under a size cap, decoded into a new
 * texture and handed to the sprite, while a decoding failure becomes a DataError that carries the
 * path.
 */
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Value.h"
#include "engine/ui/ImageDecoder.h"

namespace engine {
namespace {

// Far above any sprite the game ships.
constexpr size_t kMaxSpriteBytes = 64u << 20;

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& path) {
    const std::string text = ReadWholeFile(path, "sprite file", kMaxSpriteBytes);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    auto texture = std::make_shared<UiTexture>();
    std::string error;
    if (!DecodeImage(bytes, *texture, error))
        throw DataError(path.generic_string() + ": not a PNG image (" + error + ")");
    return std::make_shared<Sprite>(std::move(texture));
}

}  // namespace engine
