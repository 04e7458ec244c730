/*
 * Aligns the object with the camera's forward direction, not towards its position; without a
 * camera nothing turns.
 */
#include "game/hunting/BillBoard.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

void BillBoard::LateUpdate() {
    if (!_camera) return;
    engine::Transform& transform = GetTransform();
    transform.LookAt(transform.Position() + _camera->GetTransform().Forward());
}

}  // namespace game
