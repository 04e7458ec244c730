#include "game/autoplay/AutoplaySteering.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GroundPlane.h"

namespace game {
namespace {

// A waypoint on the way counts as passed this near; only the destination needs the caller's
// arrival distance.
constexpr float kWaypointReach = 1.f;
// The probe: a sphere a little wider than the hunter at knee height, cast from a little behind
// him (a sphere already touching an obstacle would pass through it) this far ahead.
constexpr float kProbeRadius = 0.4f;
constexpr float kProbeHeight = 0.5f;
constexpr float kProbeBack = 0.4f;
constexpr float kProbeDistance = 1.6f;
// Turns tried to either side of a blocked heading, in degrees.
constexpr float kTurns[] = {30.f, 60.f, 90.f, 120.f};
// No progress: nearer by less than this within this many seconds.
constexpr float kProgress = 0.3f;
constexpr double kStuckSeconds = 2.0;
constexpr float kDetourMinSeconds = 0.8f;
constexpr float kDetourMaxSeconds = 1.6f;

/// `direction` turned about the up axis.
glm::vec3 Turn(const glm::vec3& direction, float degrees) {
    const float c = std::cos(glm::radians(degrees));
    const float s = std::sin(glm::radians(degrees));
    return {direction.x * c - direction.z * s, 0.f, direction.x * s + direction.z * c};
}

}  // namespace

void AutoplaySteering::SetRoute(std::vector<glm::vec3> waypoints) {
    _route = std::move(waypoints);
    _next = 0;
    _detourEnd = -1.0;
    ResetProgress();
}

void AutoplaySteering::UpdateRoute(std::vector<glm::vec3> waypoints) {
    if (waypoints.size() != _route.size()) {
        SetRoute(std::move(waypoints));
        return;
    }
    _route = std::move(waypoints);
}

void AutoplaySteering::ClearRoute() {
    _route.clear();
    _next = 0;
    _detourEnd = -1.0;
}

void AutoplaySteering::ResetProgress() {
    _bestDistance = std::numeric_limits<float>::max();
    _progressTime = _world.GetTime().TimeSinceStart();
}

std::optional<glm::vec2> AutoplaySteering::Steer(const glm::vec3& position, float arrival) {
    if (_route.empty()) return std::nullopt;
    while (_next + 1 < _route.size() && glm::length(Flat(_route[_next] - position)) < kWaypointReach) {
        ++_next;
        ResetProgress();
    }
    const glm::vec3 way = Flat(_route[_next] - position);
    const float distance = glm::length(way);
    if (_next + 1 == _route.size() && distance <= arrival) return std::nullopt;
    if (distance <= 0.f) return std::nullopt;

    const double now = _world.GetTime().TimeSinceStart();
    const glm::vec3 heading = way / distance;
    if (distance < _bestDistance - kProgress) {
        _bestDistance = distance;
        _progressTime = now;
    } else if (now >= _detourEnd && now - _progressTime > kStuckSeconds) {
        engine::Random& random = _world.Rng();
        _side = random.Range(0, 2) == 0 ? -1.f : 1.f;
        _detourDirection = Turn(heading, 90.f * _side);
        _detourEnd = now + random.Range(kDetourMinSeconds, kDetourMaxSeconds);
        ++_detours;
        // Progress is measured afresh once the detour is over.
        _bestDistance = std::numeric_limits<float>::max();
        _progressTime = _detourEnd;
    }
    const bool detouring = now < _detourEnd;
    // Nothing beyond the waypoint stands in the way of reaching it.
    const float reach = detouring ? kProbeDistance : std::min(kProbeDistance, distance);
    const glm::vec3 direction = AvoidObstacles(position, detouring ? _detourDirection : heading, reach);
    return glm::vec2(direction.x, direction.z);
}

glm::vec3 AutoplaySteering::AvoidObstacles(const glm::vec3& position, const glm::vec3& direction,
                                           float reach) {
    if (Free(position, direction, reach)) return direction;
    for (const float turn : kTurns)
        for (const float side : {_side, -_side}) {
            const glm::vec3 turned = Turn(direction, turn * side);
            if (Free(position, turned, kProbeDistance)) {
                _side = side;
                return turned;
            }
        }
    return Turn(direction, 90.f * _side);
}

bool AutoplaySteering::Free(const glm::vec3& position, const glm::vec3& direction, float reach) const {
    const auto* physics = _world.GetSystem<engine::PhysicsWorld>();
    if (!physics) return true;
    const glm::vec3 origin = position + glm::vec3(0.f, kProbeHeight, 0.f) - direction * kProbeBack;
    engine::RaycastHit hit;
    return !physics->SphereCast(origin, kProbeRadius, direction, kProbeBack + reach, hit, _obstacleMask);
}

}  // namespace game
