/*
 * Finds the main camera and converts points between world, viewport and screen space for a
 * left-handed view along +z. The screen methods scale by the screen size around the viewport pair,
 * which undo each other except near zero depth. Viewport y grows downward, and z stays the
 * distance along the view axis, not a depth-buffer value.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Keeps points on the camera plane finite.
constexpr float kMinimumDepth = 1e-6f;

}  // namespace

Camera* Camera::Main(World& world) {
    Camera* found = nullptr;
    world.ForEachObject(
        [&](GameObject& object) {
            if (!object.CompareTag("MainCamera")) return true;
            // The first enabled camera wins; a tagged object without one lets the search go on.
            for (Camera* camera : object.GetComponents<Camera>())
                if (!found && camera->Enabled()) found = camera;
            return found == nullptr;
        },
        false);
    return found;
}

void Camera::SetFog(bool enabled, float start, float end) {
    _fog = enabled;
    _fogStart = start;
    _fogEnd = end;
}

float Camera::Aspect() const {
    const Screen& screen = GetWorld().GetScreen();
    return static_cast<float>(screen.Width()) / static_cast<float>(screen.Height());
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The view is the inverse of the camera's pose: the conjugate undoes its unit rotation, after
    // the translation has moved the camera to the origin.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
    return glm::translate(rotation, -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(_fieldOfView), Aspect(), _nearClipPlane, _farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    const glm::vec3 local = glm::conjugate(t.Rotation()) * (world - t.Position());
    // The sign is kept so that points just behind the camera stay on their side; the returned z is
    // the unclamped depth.
    const float depth = std::abs(local.z) < kMinimumDepth ? std::copysign(kMinimumDepth, local.z) : local.z;
    const float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    // With a 90 degree field of view and aspect 2, local (2, 1, 2) gives 0.5 on both axes, so
    // viewport (0.75, 0.25).
    const float ndcX = local.x / (depth * tanHalf * Aspect());
    const float ndcY = local.y / (depth * tanHalf);
    return {0.5f + 0.5f * ndcX, 0.5f - 0.5f * ndcY, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float tanHalf = std::tan(glm::radians(_fieldOfView) * 0.5f);
    const float ndcX = viewport.x * 2.f - 1.f;
    const float ndcY = 1.f - viewport.y * 2.f;
    const glm::vec3 local(ndcX * tanHalf * Aspect() * viewport.z, ndcY * tanHalf * viewport.z, viewport.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 viewport = WorldToViewportPoint(world);
    const glm::vec2 size = GetWorld().GetScreen().Size();
    return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec2 size = GetWorld().GetScreen().Size();
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 origin = GetTransform().Position();
    // Any positive depth gives the same direction; 0 would yield the origin itself and leave
    // nothing to normalize.
    const glm::vec3 through = ScreenToWorldPoint({screen.x, screen.y, 1.f});
    return {origin, glm::normalize(through - origin)};
}

}  // namespace engine
