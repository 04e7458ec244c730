#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "game/hunting/AspectRatio.h"
#include "game/hunting/RifleType.h"

namespace game {

/// The camera's follow offset and field of view for one rifle type.
class CameraAspect : public engine::Asset {
public:
    static void Reflect(auto& type) {
        type.Field("_offset", &CameraAspect::_offset)
            .Field("_aspectRatio", &CameraAspect::_aspectRatio)
            .Field("_FOV", &CameraAspect::_FOV)
            .Field("_rifleType", &CameraAspect::_rifleType);
    }

    /// y: the camera's absolute height; z: its distance behind the hunter; x unused.
    const glm::vec3& Offset() const { return _offset; }
    const std::shared_ptr<game::AspectRatio>& AspectRatio() const { return _aspectRatio; }
    /// Vertical field of view in degrees.
    float FOV() const { return _FOV; }
    game::RifleType RifleType() const { return _rifleType; }

private:
    glm::vec3 _offset{0.f};
    std::shared_ptr<game::AspectRatio> _aspectRatio;
    float _FOV = 60.f;
    game::RifleType _rifleType = game::RifleType::Default;
};

}  // namespace game
