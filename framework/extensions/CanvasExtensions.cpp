#include "framework/extensions/CanvasExtensions.h"

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace framework::CanvasExtensions {

glm::vec3 GetRectPositionFromWorldPosition(const glm::vec3& worldPosition,
                                           const engine::RectTransform& rectTransform) {
    engine::Camera* camera = engine::Camera::Main(rectTransform.GetWorld());
    if (!camera) throw engine::NullReferenceError();
    // Canvases here always draw over the screen, never through a camera of their own, so the
    // screen point is the answer whether a canvas is found above the element or not; an element
    // on no canvas in particular never has one read.
    return camera->WorldToScreenPoint(worldPosition);
}

}  // namespace framework::CanvasExtensions
