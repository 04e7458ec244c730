/*
 * Sets a random whole-degree yaw once, then turns by speed times frame time, so the rate does not
 * depend on the frame rate.
 */
#include "game/territory/Rotation.h"

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

void Rotation::Start() {
    const int yaw = GetWorld().Rng().Range(0, 90);
    // Replaces the whole rotation, so a tilt set in the scene is lost.
    GetTransform().SetRotation(engine::EulerToQuat({0.f, static_cast<float>(yaw), 0.f}));
}

void Rotation::Update() {
    GetTransform().Rotate(glm::vec3(0.f, 1.f, 0.f), _rotSpeed * GetWorld().GetTime().DeltaTime());
}

}  // namespace game
