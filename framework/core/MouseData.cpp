/*
 * Builds touch records as a chain: a default record fixes the start times, and each later record
 * is computed from the one before it plus the new pointer position. Position and durations are
 * read live through the stored world pointer.
 */
#include "framework/core/MouseData.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"

namespace framework {

MouseData MouseData::GetDefault(engine::World& world, float touchTime, float touchTimeUnscaled) {
    MouseData data(world);
    data._touchTimeScaled = touchTime;
    data._touchTimeUnscaled = touchTimeUnscaled;
    return data;
}

MouseData MouseData::GetDefaultFromUpdate(engine::World& world) {
    const engine::Time& time = world.GetTime();
    return GetDefault(world, static_cast<float>(time.TimeSinceStart()),
                      static_cast<float>(time.RealTimeSinceStart()));
}

MouseData::MouseData(const MouseData& previous, glm::vec2 mousePos) : _world(previous._world) {
    _isTouching = true;
    // The first update after a reset has no earlier position, so it counts as no movement. Held at
    // (10,10), (13,14), then (10,10) again, the distance sums to 10 while the summed delta returns
    // to (0,0).
    _frameDragDelta =
        previous._previousFramePosition ? mousePos - *previous._previousFramePosition : glm::vec2(0.f);
    _summaryDragDelta = previous._summaryDragDelta + _frameDragDelta;
    _summaryDragDistance = previous._summaryDragDistance + glm::length(_frameDragDelta);
    _touchTimeScaled = previous._touchTimeScaled;
    _touchTimeUnscaled = previous._touchTimeUnscaled;
    _previousFramePosition = mousePos;
}

glm::vec2 MouseData::Position() const {
    return _world->GetInput().PointerPosition();
}

float MouseData::TouchDurationScaled() const {
    return static_cast<float>(_world->GetTime().TimeSinceStart()) - _touchTimeScaled;
}

float MouseData::TouchDurationUnscaled() const {
    return static_cast<float>(_world->GetTime().RealTimeSinceStart()) - _touchTimeUnscaled;
}

}  // namespace framework
