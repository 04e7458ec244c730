/*
 * Copies a camera's orientation onto the object in each late update, preferring the assigned
 * camera over the cached main one.
 */
#include "engine/render/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace engine {

void Billboard::LateUpdate() {
    Camera* camera = _camera.Get();
    if (!camera) {
        Camera* main = _mainCamera.Get();
        // Disabling or retagging the cached camera forces a new search.
        if (!main || !main->IsActiveAndEnabled() || !main->GetGameObject().CompareTag("MainCamera"))
            _mainCamera = main = Camera::Main(GetWorld());
        camera = main;
    }
    if (!camera) return;
    Transform& self = GetTransform();
    const Transform& view = camera->GetTransform();
    self.LookAt(self.Position() + view.Forward(), view.Up());
}

}  // namespace engine
