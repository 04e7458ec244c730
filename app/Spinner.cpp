/*
 * Turns the object by a share of its speed that matches the frame's length.
 */
#include "app/Spinner.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace app {

void Spinner::Update() {
    // At 90 degrees per second, a frame of 1/60 s turns 1.5 degrees.
    const float degrees = _degreesPerSecond * GetWorld().GetTime().DeltaTime();
    GetTransform().Rotate(glm::vec3(0.f, 1.f, 0.f), degrees, engine::Space::Self);
    _turnedDegrees += degrees;
}

}  // namespace app
