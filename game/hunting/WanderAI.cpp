/*
 * Moves an animal through a chain of routines: PickPosition plans a leg and starts
 * MoveToRandomPos, which ends by starting either a pause or the next leg, and a pause ends in
 * PickPosition again. Update runs alongside and cuts a leg short by zeroing the `_time` and
 * `_timer` that the leg's loop compares. Death breaks the chain, after which PickPosition has to
 * be called again to resume it.
 */
#include "game/hunting/WanderAI.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/hunting/Animal.h"
#include "game/hunting/AnimatorKeys.h"
#include "game/hunting/Orientation.h"

namespace game {

void WanderAI::Update() {
    if (_animal->IsDead()) return;
    engine::Transform& transform = GetTransform();
    _ray = {transform.Position(), transform.Forward()};
    const auto* physics = GetWorld().GetSystem<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    // Without a physics world there is no probe, and legs run their planned time.
    if (physics && physics->SphereCast(_ray.origin, 0.5f, _ray.direction, _raycastMaxDist, hit, _hitLayers)) {
        // Ends the leg at the leg routine's next step.
        _time = 0.f;
        _timer = 0.f;
    }
}

void WanderAI::PickPosition() {
    if (_animal->IsDead()) return;
    const game::AnimalProperties& properties = *_animal->AnimalProperties();
    const float speed = _animal->IsInjured() ? properties.MAXSpeed() : properties.Speed();
    engine::Random& random = GetWorld().Rng();
    const float x = random.Range(randomX.x, randomX.y);
    const float z = random.Range(randomZ.x, randomZ.y);
    currentRandomPos = {x, 0.f, z};
    // Duration follows from distance and speed: 20 units at speed 4 take 5 s. Target and duration
    // must be set before the routine starts, as it reads both.
    _time = glm::distance(GetTransform().Position(), currentRandomPos) / speed;
    StartRoutine(MoveToRandomPos());
}

engine::Routine WanderAI::MoveToRandomPos() {
    engine::Transform& transform = GetTransform();
    const glm::vec3 legStart = transform.Position();
    // A zero-length leg ends at the next step rather than at once, so that a leg that keeps
    // landing on the spot never chains without a frame in between.
    if (!(_timer < _time)) co_await engine::WaitForNextFrame{};
    while (_timer < _time) {
        if (_animal->IsDead()) {
            _time = 0.f;
            _timer = 0.f;
            _timeRecalculated = false;
            co_return;
        }
        const game::AnimalProperties& properties = *_animal->AnimalProperties();
        if (_animal->IsInjured() && !_timeRecalculated) {
            // Keep the fraction already walked and run the rest at the injured speed.
            const float legTime = glm::distance(legStart, currentRandomPos) / properties.MAXSpeed();
            _timeRecalculated = true;
            // With 4 s of a 10 s leg done and a new leg time of 5 s, the timer becomes 2 s: still
            // 40% of the way, so the animal does not jump. The flag stays set, since later legs
            // are planned at the injured speed already.
            _timer = _timer / _time * legTime;
            _time = legTime;
        }
        const float dt = GetWorld().GetTime().DeltaTime();
        _timer += dt;
        // Interpolating from the fixed start by elapsed fraction, clamped to 1, keeps a long frame
        // from overshooting the target.
        transform.SetPosition(glm::mix(legStart, currentRandomPos, std::clamp(_timer / _time, 0.f, 1.f)));
        const glm::quat facing = LookRotation(currentRandomPos - transform.Position());
        transform.SetRotation(SlerpClamped(transform.Rotation(), facing, dt * _rotSpeed));
        co_await engine::WaitForNextFrame{};
    }
    _time = 0.f;
    _timer = 0.f;
    const float r = GetWorld().Rng().Range(0.f, 1.f);
    // An injured animal skips pauses and goes straight on to another leg.
    if (r < _idleChance && !_animal->IsInjured())
        StartRoutine(WaitForSomeTime());
    else
        PickPosition();
}

engine::Routine WanderAI::WaitForSomeTime() {
    const float wait = GetWorld().Rng().Range(minWaitTime, maxWaitTime);
    _animator->SetBool(AnimatorKeys::Idle, true);
    float t = 0.f;
    for (;;) {
        if (t > wait) {
            _animator->SetBool(AnimatorKeys::Idle, false);
            PickPosition();
            co_return;
        }
        if (_animal->IsDead()) {
            _timeRecalculated = false;
            _animator->SetBool(AnimatorKeys::Idle, false);
            co_return;
        }
        if (_animal->IsInjured() && !_timeRecalculated) {
            // Pushes the count past the wait, so the pause ends at the next step and the animal
            // flees.
            t = wait + 0.5f;
            _timeRecalculated = true;
        }
        t += GetWorld().GetTime().DeltaTime();
        co_await engine::WaitForNextFrame{};
    }
}

}  // namespace game
