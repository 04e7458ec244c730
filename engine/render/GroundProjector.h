#pragma once
// Draws a ring texture flat on the ground under its object, like a light projected straight
// down: a square of side 2 x |orthographic size| centred below the object, turned with the
// object's heading. The rifle's range circle is one. The texture is a sprite
// (assets/sprites/<name>.png), or a generated ring when none is named.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class GroundProjector : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_orthographicSize", &GroundProjector::_orthographicSize)
            .Field("_color", &GroundProjector::_color)
            .Field("_texture", &GroundProjector::_texture)
            .Field("_ringWidth", &GroundProjector::_ringWidth)
            .Field("_groundHeight", &GroundProjector::_groundHeight);
    }

    /// Half the side of the projected square; its sign is ignored (a negative size projects the
    /// same circle, mirrored).
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    /// The drawn radius in world units.
    float Radius() const;
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    /// Sprite name, or "" for the generated ring.
    const std::string& Texture() const { return _texture; }
    /// Width of the generated ring as a fraction of its radius.
    float RingWidth() const { return _ringWidth; }
    /// World height of the ground that the texture lands on.
    float GroundHeight() const { return _groundHeight; }

private:
    float _orthographicSize = 5.f;
    Color _color{1.f, 1.f, 1.f, 0.8f};
    std::string _texture;
    float _ringWidth = 0.06f;
    float _groundHeight = 0.f;
};

}  // namespace engine
