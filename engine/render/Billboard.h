#pragma once
// Keeps its object facing the same way as a camera (its forward parallel to the camera's), so
// that labels and sprites over the world read flat on the screen. Turns after the per-frame
// calls of every frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;

class Billboard : public Component {
public:
    static void Reflect(auto& type) { type.Field("_camera", &Billboard::_camera); }

    void LateUpdate() override;

private:
    /// The camera to face; none means the main camera.
    Ref<Camera> _camera;
    // The main camera found last, kept while it stays the main camera (finding it walks the world).
    Ref<Camera> _mainCamera;
};

}  // namespace engine
