/*
 * Plans walking routes over a grid of square areas. Build records the areas and their centres
 * once, while openness and walls are read afresh at each query, so a later call sees newly opened
 * areas. Route places both ends with OpenAreaAt, searches from area to area through Crossing, then
 * asks FreeCrossing where to pass each wall. Those points stay in _freeCrossings until the next
 * Build, and RouteLength measures what Route returns.
 */
#include "game/autoplay/AutoplayMap.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/GroundPlane.h"
#include "game/territory/Chunk.h"
#include "game/territory/ChunkManager.h"

namespace game {
namespace {

// How far before and after a wall the route runs square to it, so that it never cuts a corner
// of the gap.
constexpr float kLead = 2.5f;
// Crossing points tried along a wall, this far apart, out to this far from either end.
constexpr float kCrossingStep = 3.f;
constexpr float kCrossingEndGap = 2.f;
// The room a walker needs: a sphere of this radius, this high above the ground.
constexpr float kClearance = 0.8f;
constexpr float kBodyHeight = 0.9f;

/// The larger of the x and z distances: squares of equal distance are the areas' own shape.
float SquareDistance(const glm::vec3& a, const glm::vec3& b) {
    // From (0, 0, 0) to (3, 0, -7) this gives 7; height plays no part.
    return std::max(std::fabs(a.x - b.x), std::fabs(a.z - b.z));
}

}  // namespace

void AutoplayMap::Build(const ChunkManager& manager, const engine::PhysicsWorld* physics, int obstacleMask) {
    // Only the pointer is kept, so the physics world must outlive the queries or Build must run
    // again.
    _physics = physics;
    _obstacleMask = obstacleMask;
    _areas.clear();
    // The keys are area indices, which mean nothing once the list is rebuilt.
    _freeCrossings.clear();
    // Empty entries are skipped, so an area's index is its place in _areas and can differ from the
    // manager's.
    for (const auto& chunk : manager.Chunks())
        if (chunk) _areas.push_back({chunk, Flat(chunk->GetTransform().Position())});
    _side = 0.f;
    for (size_t a = 0; a < _areas.size(); ++a)
        for (size_t b = a + 1; b < _areas.size(); ++b) {
            const float d = SquareDistance(_areas[a].centre, _areas[b].centre);
            // Zero means no side found yet, and areas sharing a centre are passed over. Centres at
            // x 0, 20 and 40 give distances 20, 40 and 20, hence a side of 20.
            if (d > 0.f && (_side == 0.f || d < _side)) _side = d;
        }
}

Chunk* AutoplayMap::AreaChunk(int area) const {
    return _areas.at(static_cast<size_t>(area)).chunk.Get();
}

glm::vec3 AutoplayMap::AreaCentre(int area) const {
    return _areas.at(static_cast<size_t>(area)).centre;
}

bool AutoplayMap::IsOpen(int area) const {
    const Chunk* chunk = AreaChunk(area);
    // A chunk whose reference has gone empty counts as closed.
    return chunk && chunk->Activated();
}

int AutoplayMap::OpenCount() const {
    int count = 0;
    for (int area = 0; area < AreaCount(); ++area)
        count += IsOpen(area) ? 1 : 0;
    return count;
}

int AutoplayMap::OpenAreaAt(const glm::vec3& point, float margin) const {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int area = 0; area < AreaCount(); ++area) {
        if (!IsOpen(area)) continue;
        const float d = SquareDistance(point, AreaCentre(area));
        // Strictly nearer, so on a tie the lower index wins.
        if (d < bestDistance) {
            best = area;
            bestDistance = d;
        }
    }
    // With side 20 and margin 2.5, a point up to 12.5 from the centre is accepted. Without a side
    // there is no limit.
    if (best >= 0 && _side > 0.f && bestDistance > _side * 0.5f + margin) return -1;
    return best;
}

std::optional<glm::vec3> AutoplayMap::Crossing(int from, int to) const {
    if (!IsOpen(from) || !IsOpen(to)) return std::nullopt;
    const Chunk* a = AreaChunk(from);
    const Chunk* b = AreaChunk(to);
    // The border may be listed on either chunk, so both are searched; the first match decides.
    for (const auto& [own, other] : {std::pair{a, b}, std::pair{b, a}})
        for (const ChunkBorder& border : own->ChunkBorders()) {
            if (border.BorderChunk() != other) continue;
            const engine::Collider* wall = border.BorderCollider();
            // A border without a collider counts as open, crossed halfway between the centres.
            if (!wall) return (AreaCentre(from) + AreaCentre(to)) * 0.5f;
            if (wall->IsActiveAndEnabled()) return std::nullopt;
            return Flat(wall->GetTransform().Position());
        }
    return std::nullopt;
}

std::optional<std::vector<glm::vec3>> AutoplayMap::Route(const glm::vec3& from, const glm::vec3& to) const {
    const int start = OpenAreaAt(from, kLead);
    const int goal = OpenAreaAt(to, kLead);
    if (start < 0 || goal < 0) return std::nullopt;

    // Breadth first over open areas, in the manager's order, so that equal routes always
    // come out the same.
    std::vector<int> previous(_areas.size(), -2);
    // In previous, -2 marks an area not reached, -1 the start, and anything else the area it was
    // reached from.
    previous[static_cast<size_t>(start)] = -1;
    std::deque<int> frontier{start};
    // When start and goal are the same area this never runs, and the route is just the
    // destination.
    while (!frontier.empty() && previous[static_cast<size_t>(goal)] == -2) {
        const int area = frontier.front();
        frontier.pop_front();
        for (int next = 0; next < AreaCount(); ++next)
            if (previous[static_cast<size_t>(next)] == -2 && Crossing(area, next)) {
                previous[static_cast<size_t>(next)] = area;
                frontier.push_back(next);
            }
    }
    if (previous[static_cast<size_t>(goal)] == -2) return std::nullopt;

    std::vector<int> chain;
    // Walks back from the goal until the start's -1, hence the reversal after it.
    for (int area = goal; area >= 0; area = previous[static_cast<size_t>(area)])
        chain.push_back(area);
    std::reverse(chain.begin(), chain.end());

    std::vector<glm::vec3> waypoints;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        // Holds a value because the search linked this pair, in this order, through the same call.
        const glm::vec3 middle = *Crossing(chain[i], chain[i + 1]);
        const glm::vec3 step = AreaCentre(chain[i + 1]) - AreaCentre(chain[i]);
        // Coinciding centres give no direction to normalise.
        if (glm::length(step) <= 0.f) continue;
        const glm::vec3 across = glm::normalize(step);
        const auto key = std::make_pair(chain[i], chain[i + 1]);
        auto known = _freeCrossings.find(key);
        // Obstacles stay where they are, so each way's crossing is found once.
        if (known == _freeCrossings.end())
            known = _freeCrossings.emplace(key, FreeCrossing(middle, across)).first;
        const glm::vec3 crossing = known->second;
        // Walking along +x through a crossing at x 10 gives waypoints at x 7.5 and 12.5.
        waypoints.push_back(crossing - across * kLead);
        waypoints.push_back(crossing + across * kLead);
    }
    waypoints.push_back(to);
    return waypoints;
}

std::optional<float> AutoplayMap::RouteLength(const glm::vec3& from, const glm::vec3& to) const {
    const std::optional<std::vector<glm::vec3>> route = Route(from, to);
    if (!route) return std::nullopt;
    float length = 0.f;
    glm::vec3 at = Flat(from);
    for (const glm::vec3& point : *route) {
        length += glm::length(Flat(point) - at);
        at = Flat(point);
    }
    return length;
}

glm::vec3 AutoplayMap::FreeCrossing(const glm::vec3& middle, const glm::vec3& across) const {
    // A quarter turn of across on the ground, so it runs along the wall.
    const glm::vec3 along(across.z, 0.f, -across.x);
    // Side 20 leaves a reach of 8, so the offsets tried are 0, 3 and 6 to both sides.
    const float reach = (_side > 0.f ? _side * 0.5f : 10.f) - kCrossingEndGap;
    for (float offset = 0.f; offset <= reach; offset += kCrossingStep)
        for (const float sign : {1.f, -1.f}) {
            const glm::vec3 point = middle + along * (offset * sign);
            const glm::vec3 before = point - across * kLead;
            const glm::vec3 after = point + across * kLead;
            if (Free(before) && Free(after) && FreeLine(before, after)) return point;
            // Both signs give the same point at offset zero.
            if (offset == 0.f) break;
        }
    return middle;
}

bool AutoplayMap::Free(const glm::vec3& point) const {
    if (!_physics) return true;
    engine::Collider* hit = nullptr;
    // One slot is enough, as only a count of zero matters. The sphere spans 0.1 to 1.7 above the
    // point, clear of the ground itself.
    return _physics->OverlapSphere(point + glm::vec3(0.f, kBodyHeight, 0.f), kClearance, &hit, 1,
                                   _obstacleMask) == 0;
}

bool AutoplayMap::FreeLine(const glm::vec3& from, const glm::vec3& to) const {
    if (!_physics) return true;
    const glm::vec3 way = Flat(to - from);
    const float length = glm::length(way);
    if (length <= 0.f) return true;
    engine::RaycastHit hit;
    // The swept sphere has radius 0.48, narrower than the one Free tests with.
    return !_physics->SphereCast(from + glm::vec3(0.f, kBodyHeight, 0.f), kClearance * 0.6f, way / length,
                                 length, hit, _obstacleMask);
}

}  // namespace game
