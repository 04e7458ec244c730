#pragma once
// An animal's aimless wandering inside a rectangle of the ground: legs to random points, idle
// pauses between them, an obstacle probe that ends a leg early, and flight at the higher speed
// once injured. Exactly one of the two routines (a leg or a pause) runs at a time.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace engine {
class Animator;
}

namespace game {

class Animal;

class WanderAI : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_animator", &WanderAI::_animator)
            .Field("_animal", &WanderAI::_animal)
            .Field("_hitLayers", &WanderAI::_hitLayers)
            .Field("randomX", &WanderAI::randomX)
            .Field("randomZ", &WanderAI::randomZ)
            .Field("_raycastMaxDist", &WanderAI::_raycastMaxDist)
            .Field("minWaitTime", &WanderAI::minWaitTime)
            .Field("maxWaitTime", &WanderAI::maxWaitTime)
            .Field("_rotSpeed", &WanderAI::_rotSpeed)
            .Field("_idleChance", &WanderAI::_idleChance);
    }

    /// Range (min, max) of the x of leg targets.
    glm::vec2 randomX{0.f};
    /// Range (min, max) of the z of leg targets.
    glm::vec2 randomZ{0.f};
    /// Shortest and longest idle pause, seconds.
    float minWaitTime = 0.f;
    float maxWaitTime = 0.f;
    /// Target of the current leg (y is 0).
    glm::vec3 currentRandomPos{0.f};

    /// Chooses the next leg (at the injured speed once injured) and starts walking it.
    void PickPosition();
    /// Forgets that the current leg or pause was already adjusted for an injury.
    void ResetTimeRecalculated() { _timeRecalculated = false; }

    /// Planned length of the current leg, and the time spent on it, in seconds.
    float LegTime() const { return _time; }
    float LegTimer() const { return _timer; }
    bool TimeRecalculated() const { return _timeRecalculated; }
    const engine::Ray& ProbeRay() const { return _ray; }

    void Update() override;

private:
    engine::Routine MoveToRandomPos();
    engine::Routine WaitForSomeTime();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<Animal> _animal;
    int _hitLayers = 0;
    float _raycastMaxDist = 1.f;
    float _rotSpeed = 5.f;
    float _idleChance = 0.5f;
    float _time = 0.f;
    float _timer = 0.f;
    bool _timeRecalculated = false;
    engine::Ray _ray;
};

}  // namespace game
