#include "engine/ui/Sprite.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/ui/ImageDecoder.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path.generic_string() + ": cannot read sprite file");
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<UiTexture>();
    std::string error;
    if (!DecodeImage(bytes, *texture, error))
        throw DataError(path.generic_string() + ": not a PNG image (" + error + ")");
    return std::make_shared<Sprite>(std::move(texture));
}

}  // namespace engine
