/*
 * Forwards hierarchy queries to the transform and edits positions by reading the whole vector,
 * changing part of it and writing it back. The one-axis functions share SetComponent, while the XY
 * pair set both axes in a single SetPosition call.
 */
#include "framework/extensions/TransformExtensions.h"

namespace framework::TransformExtensions {
namespace {

// `axis` indexes the vector and must be 0 for x, 1 for y or 2 for z.
void SetComponent(engine::Transform& t, int axis, float value) {
    glm::vec3 position = t.Position();
    position[axis] = value;
    t.SetPosition(position);
}

}  // namespace

engine::Transform& GetRoot(engine::Transform& t) {
    return t.Root();
}

std::vector<engine::Transform*> GetChildren(const engine::Transform& t) {
    return t.Children();
}

void SetX(engine::Transform& t, float value) {
    SetComponent(t, 0, value);
}
void SetY(engine::Transform& t, float value) {
    SetComponent(t, 1, value);
}
void SetZ(engine::Transform& t, float value) {
    SetComponent(t, 2, value);
}
void MoveX(engine::Transform& t, float delta) {
    SetComponent(t, 0, t.Position().x + delta);
}
void MoveY(engine::Transform& t, float delta) {
    SetComponent(t, 1, t.Position().y + delta);
}
void MoveZ(engine::Transform& t, float delta) {
    SetComponent(t, 2, t.Position().z + delta);
}

void SetXY(engine::Transform& t, glm::vec2 xy) {
    t.SetPosition({xy.x, xy.y, t.Position().z});
}

void MoveXY(engine::Transform& t, glm::vec2 xy) {
    // Position (1, 2, 5) moved by (3, -1) becomes (4, 1, 5).
    const glm::vec3 position = t.Position();
    t.SetPosition({position.x + xy.x, position.y + xy.y, position.z});
}

}  // namespace framework::TransformExtensions
