#pragma once
// A picture for UI images: loaded by resource name from assets/sprites/<Name>.png, or made from
// pixels in memory.
#include <filesystem>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Asset.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Sprite : public Asset {
public:
    explicit Sprite(std::shared_ptr<UiTexture> texture) : _texture(std::move(texture)) {}

    /// Reads a PNG file; throws DataError naming it when unreadable or not an image.
    static std::shared_ptr<Sprite> LoadFile(const std::filesystem::path& path);

    const std::shared_ptr<UiTexture>& Texture() const { return _texture; }
    /// Width and height in pixels.
    glm::vec2 Size() const {
        return {static_cast<float>(_texture->width), static_cast<float>(_texture->height)};
    }

private:
    std::shared_ptr<UiTexture> _texture;
};

}  // namespace engine
