#pragma once
// The debug overlay: while switched on (the program's --debug-draw), each frame it asks the
// frame-hook broadcaster to raise its debug-draw notice and collects the solid shapes that the
// handlers draw through DebugDrawExtensions, for the renderer to draw over the scene. Switched
// off, nothing is raised and nothing is collected.
//
// Its slot runs it before the renderer, wherever it is added, so that the renderer sees the
// shapes of this frame.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace framework {

enum class DebugShapeKind { Sphere, Box };

struct DebugShape {
    DebugShapeKind kind = DebugShapeKind::Box;
    /// The debug-draw matrix in force when the shape was drawn.
    glm::mat4 matrix{1.f};
    /// Centre and size (edge lengths; a sphere's diameter on every axis) under that matrix.
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};
    engine::Color color;

    /// World transform of the unit shape: a cube of edge 1 or a sphere of diameter 1, centred at
    /// the origin.
    glm::mat4 Model() const;
};

class DebugDraw final : public engine::WorldSystem {
public:
    static constexpr engine::SystemSlot kSlot = engine::SystemSlot::PreRender;
    /// The world's overlay, added switched off on first use.
    static DebugDraw& Of(engine::World& world);
    /// The overlay whose debug-draw notice is being raised right now; null outside one.
    static DebugDraw* Current() { return _current; }

    bool Enabled() const { return _enabled; }
    /// Switching off also drops the shapes collected so far.
    void SetEnabled(bool enabled);

    /// The shapes drawn in this frame's notice; empty while switched off.
    const std::vector<DebugShape>& Shapes() const { return _shapes; }

    /// Drawing state, reset to white and the identity before every notice.
    const engine::Color& Color() const { return _color; }
    void SetColor(const engine::Color& color) { _color = color; }
    const glm::mat4& Matrix() const { return _matrix; }
    void SetMatrix(const glm::mat4& matrix) { _matrix = matrix; }

    void AddSphere(const glm::vec3& center, float radius);
    void AddBox(const glm::vec3& center, const glm::vec3& size);

    /// Raises MonoHelpers' debug-draw notice (when it lives in this world) and collects.
    void OnRender(engine::World& world) override;

private:
    static DebugDraw* _current;
    bool _enabled = false;
    std::vector<DebugShape> _shapes;
    engine::Color _color;
    glm::mat4 _matrix{1.f};
};

}  // namespace framework
