/*
 * Adds spheres and boxes to the overlay whose notice is being raised, under a temporary colour
 * and, for turned boxes, a temporary matrix. Every shape passes through ActionInRequiredColor,
 * which swaps the colour, runs a lambda and puts the old colour back. The overloads that take a
 * transform reduce their arguments to a centre and a size multiplier and share DrawTransformBox.
 */
#include "framework/extensions/DebugDrawExtensions.h"

#include <glm/gtc/matrix_transform.hpp>

#include "framework/extensions/DebugDraw.h"

namespace framework::DebugDrawExtensions {
namespace {

/// Draws a box of `size` at the origin of a matrix that moves to `position` and turns by
/// `rotation`, then restores the matrix.
void DrawTurnedBox(DebugDraw& draw, const glm::vec3& position, const glm::quat& rotation,
                   const glm::vec3& size) {
    const glm::mat4 previous = draw.Matrix();
    // Rotation applies to a point first and translation second, so the box turns about its own
    // centre. This replaces the matrix in force instead of multiplying it, so `position` is read
    // without regard to a matrix set earlier.
    draw.SetMatrix(glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation));
    draw.AddBox(glm::vec3(0.f), size);
    draw.SetMatrix(previous);
}

// `center` is already a world position. World scale (2, 1, 3) with multiplier (1, 0.5, 1) gives a
// box of size (2, 0.5, 3).
void DrawTransformBox(const engine::Transform& transform, const engine::Color& color, const glm::vec3& center,
                      const glm::vec3& scaleMultiplier) {
    ActionInRequiredColor(color, [&] {
        if (DebugDraw* draw = DebugDraw::Current())
            DrawTurnedBox(*draw, center, transform.Rotation(), transform.LossyScale() * scaleMultiplier);
    });
}

}  // namespace

void ActionInRequiredColor(const engine::Color& color, const std::function<void()>& action) {
    DebugDraw* draw = DebugDraw::Current();
    // With no current overlay there is no colour to swap, but the action still runs, so its other
    // effects do not depend on debug drawing.
    if (!draw) {
        action();
        return;
    }
    // This must be a copy: Color() returns a reference to the very field that SetColor overwrites
    // next.
    const engine::Color previous = draw->Color();
    draw->SetColor(color);
    action();
    draw->SetColor(previous);
}

void DrawSphere(const glm::vec3& position, float radius, const engine::Color& color) {
    ActionInRequiredColor(color, [&] {
        if (DebugDraw* draw = DebugDraw::Current()) draw->AddSphere(position, radius);
    });
}

void DrawCube(const glm::vec3& position, const glm::vec3& size, const engine::Color& color) {
    ActionInRequiredColor(color, [&] {
        if (DebugDraw* draw = DebugDraw::Current()) draw->AddBox(position, size);
    });
}

void DrawCube(const glm::vec3& position, const glm::vec3& size, const engine::Color& color,
              const glm::quat& rotation) {
    ActionInRequiredColor(color, [&] {
        if (DebugDraw* draw = DebugDraw::Current()) DrawTurnedBox(*draw, position, rotation, size);
    });
}

void DrawCube(const engine::Transform& transform, const engine::Color& color) {
    DrawTransformBox(transform, color, transform.Position(), glm::vec3(1.f));
}

void DrawCube(const engine::Transform& transform, const engine::Color& color, const glm::vec3& localOffset) {
    DrawTransformBox(transform, color, transform.TransformPoint(localOffset), glm::vec3(1.f));
}

void DrawCube(const engine::Transform& transform, const engine::Color& color, const glm::vec3& localOffset,
              const glm::vec3& scaleMultiplier) {
    DrawTransformBox(transform, color, transform.TransformPoint(localOffset), scaleMultiplier);
}

void DrawCube(const engine::Transform& transform, const glm::vec3& scaleMultiplier,
              const engine::Color& color) {
    DrawTransformBox(transform, color, transform.Position(), scaleMultiplier);
}

}  // namespace framework::DebugDrawExtensions
