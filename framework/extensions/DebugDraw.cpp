/*
 * Rebuilds a list of debug shapes on each render: OnRender publishes this overlay as the current
 * one while MonoHelpers runs its debug drawing, and added shapes take the colour and matrix set at
 * that moment.
 */
#include "framework/extensions/DebugDraw.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "framework/core/MonoHelpers.h"

namespace framework {

DebugDraw* DebugDraw::_current = nullptr;

glm::mat4 DebugShape::Model() const {
    // Applied to a point from right to left: scaled, moved to the centre, then transformed by the
    // shape's matrix.
    return glm::scale(glm::translate(matrix, center), size);
}

DebugDraw& DebugDraw::Of(engine::World& world) {
    if (auto* overlay = world.GetSystem<DebugDraw>()) return *overlay;
    return world.AddSystem<DebugDraw>();
}

void DebugDraw::SetEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) _shapes.clear();
}

void DebugDraw::AddSphere(const glm::vec3& center, float radius) {
    // The size holds the diameter, so a radius of 1.5 is stored as 3 on each axis.
    _shapes.push_back({DebugShapeKind::Sphere, _matrix, center, glm::vec3(2.f * radius), _color});
}

void DebugDraw::AddBox(const glm::vec3& center, const glm::vec3& size) {
    _shapes.push_back({DebugShapeKind::Box, _matrix, center, size, _color});
}

void DebugDraw::OnRender(engine::World& world) {
    // Cleared before the early returns, so no shapes linger from the previous frame.
    _shapes.clear();
    if (!_enabled) return;
    MonoHelpers* helpers = MonoHelpers::Instance();
    if (!helpers || &helpers->GetWorld() != &world) return;
    _color = engine::Color{};
    _matrix = glm::mat4(1.f);
    // Restored rather than cleared, in case a handler runs another world's frame.
    DebugDraw* const outer = _current;
    _current = this;
    helpers->DrawDebug();
    _current = outer;
}

}  // namespace framework
