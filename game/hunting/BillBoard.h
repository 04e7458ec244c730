#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

/// Turns its object to face the same way as the camera after every frame's per-frame calls.
class BillBoard : public engine::Component {
public:
    static void Reflect(auto& type) { type.Field("_camera", &BillBoard::_camera); }

    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> _camera;
};

}  // namespace game
