#pragma once
// Debug shapes for the debug overlay (DebugDraw). Called from handlers of MonoHelpers'
// debug-draw notice, they add solid shapes in the given colour; called at any other time, or
// with the overlay switched off, they draw nothing.
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Transform.h"

namespace framework::DebugDrawExtensions {

/// Sets the drawing colour for `action`, then restores the one before.
void ActionInRequiredColor(const engine::Color& color, const std::function<void()>& action);

void DrawSphere(const glm::vec3& position, float radius, const engine::Color& color);
/// An axis-aligned box centred at `position`.
void DrawCube(const glm::vec3& position, const glm::vec3& size, const engine::Color& color);
/// A box of `size` turned by `rotation` about its centre at `position`.
void DrawCube(const glm::vec3& position, const glm::vec3& size, const engine::Color& color,
              const glm::quat& rotation);
/// The transform's box: at its world position, turned with it, its world scale in size.
void DrawCube(const engine::Transform& transform, const engine::Color& color);
/// As above, centred at the transform's local point `localOffset`.
void DrawCube(const engine::Transform& transform, const engine::Color& color, const glm::vec3& localOffset);
/// As above, the size multiplied per component by `scaleMultiplier`.
void DrawCube(const engine::Transform& transform, const engine::Color& color, const glm::vec3& localOffset,
              const glm::vec3& scaleMultiplier);
/// At the transform's world position, its world scale multiplied per component.
void DrawCube(const engine::Transform& transform, const glm::vec3& scaleMultiplier,
              const engine::Color& color);

}  // namespace framework::DebugDrawExtensions
