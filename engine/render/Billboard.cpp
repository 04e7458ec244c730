#include "engine/render/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

void Billboard::LateUpdate() {
    Camera* camera = _camera.Get();
    if (!camera) camera = Camera::Main(GetWorld());
    if (!camera) return;
    Transform& self = GetTransform();
    const Transform& view = camera->GetTransform();
    self.LookAt(self.Position() + view.Forward(), view.Up());
}

}  // namespace engine
