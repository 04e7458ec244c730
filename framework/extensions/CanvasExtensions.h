#pragma once
#include <glm/vec3.hpp>

namespace engine {
class RectTransform;
}

namespace framework::CanvasExtensions {

/// Where to place `rectTransform` over `worldPosition`: the main camera's screen point of it
/// (x and y in pixels, z its depth in front of the camera). engine::NullReferenceError when the
/// world has no main camera.
glm::vec3 GetRectPositionFromWorldPosition(const glm::vec3& worldPosition,
                                           const engine::RectTransform& rectTransform);

}  // namespace framework::CanvasExtensions
