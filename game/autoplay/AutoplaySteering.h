#pragma once
// Turns a route into joystick axes for the autoplay bot: heads straight for the next waypoint,
// probes ahead with a sphere cast on the obstacle layers and sidesteps what it finds, and when
// the walker has come no nearer for a while walks a short detour to one side (chosen by the
// world's random numbers, so a seeded run repeats).
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class World;
}

namespace game {

class AutoplaySteering {
public:
    AutoplaySteering(engine::World& world, int obstacleMask) : _world(world), _obstacleMask(obstacleMask) {}

    /// Follows these waypoints from the first; the last one is the destination.
    void SetRoute(std::vector<glm::vec3> waypoints);
    /// New waypoints towards the same destination (one that moves): the way walked so far and
    /// the progress measured on it stay, unless the route has changed its length.
    void UpdateRoute(std::vector<glm::vec3> waypoints);
    void ClearRoute();
    bool HasRoute() const { return !_route.empty(); }
    /// The joystick axes to hold this frame from `position` (x right, y forward, length 1);
    /// none when there is no route or the destination is within `arrival`.
    std::optional<glm::vec2> Steer(const glm::vec3& position, float arrival);
    /// Detours walked since the start.
    int Detours() const { return _detours; }

private:
    /// `direction` when nothing solid stands within `reach` along it, else the nearest turn of
    /// it to either side that the probe finds free.
    glm::vec3 AvoidObstacles(const glm::vec3& position, const glm::vec3& direction, float reach);
    bool Free(const glm::vec3& position, const glm::vec3& direction, float reach) const;
    void ResetProgress();

    engine::World& _world;
    int _obstacleMask;
    std::vector<glm::vec3> _route;
    size_t _next = 0;

    float _bestDistance = 0.f;
    double _progressTime = 0.0;
    double _detourEnd = -1.0;
    glm::vec3 _detourDirection{0.f};
    float _side = 1.f;  // the side sidesteps prefer: the last one that worked
    int _detours = 0;
};

}  // namespace game
