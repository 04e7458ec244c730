#pragma once
// The autoplay bot's picture of the map: the chunk manager's areas with their centres, which of
// them are open, the ways between open neighbours (the walls that are down), and routes through
// open areas as waypoints. A route crosses a dropped wall square to it, at the point nearest the
// wall's middle where nothing solid stands on either side. It reads the scene and never changes
// it.
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"

namespace engine {
class PhysicsWorld;
}

namespace game {

class Chunk;
class ChunkManager;

class AutoplayMap {
public:
    /// Takes the manager's areas; the side of an area is the smallest distance between two
    /// centres along x or z (a map of one area has no side). Crossings are checked for
    /// obstacles on `obstacleMask` in `physics`, when given.
    void Build(const ChunkManager& manager, const engine::PhysicsWorld* physics, int obstacleMask);

    /// The open area holding `point` (the open centre nearest by the larger of the x and z
    /// distances, within half a side plus `margin`); -1 when there is none.
    int OpenAreaAt(const glm::vec3& point, float margin = 0.f) const;
    /// Waypoints from `from` to `to` through open areas, through the middle of each dropped
    /// wall and ending at `to`; none when either end lies in no open area or no open way joins
    /// them.
    std::optional<std::vector<glm::vec3>> Route(const glm::vec3& from, const glm::vec3& to) const;
    /// The length of that route on the ground.
    std::optional<float> RouteLength(const glm::vec3& from, const glm::vec3& to) const;

    /// Room for a walker at `point`: nothing solid within reach of its body.
    bool Free(const glm::vec3& point) const;
    /// Nothing solid in the way of a walker going straight from `from` to `to`.
    bool FreeLine(const glm::vec3& from, const glm::vec3& to) const;

    int AreaCount() const { return static_cast<int>(_areas.size()); }
    Chunk* AreaChunk(int area) const;
    glm::vec3 AreaCentre(int area) const;
    /// Open areas now.
    int OpenCount() const;

private:
    struct Area {
        engine::Ref<Chunk> chunk;
        glm::vec3 centre{0.f};
    };

    bool IsOpen(int area) const;
    /// The middle of the dropped wall between two open areas; none while they are not joined.
    std::optional<glm::vec3> Crossing(int from, int to) const;
    /// The point of the wall through `middle` nearest to it where a walker passes square to
    /// the wall without touching anything solid; `middle` when there is none.
    glm::vec3 FreeCrossing(const glm::vec3& middle, const glm::vec3& across) const;

    std::vector<Area> _areas;
    mutable std::map<std::pair<int, int>, glm::vec3> _freeCrossings;
    const engine::PhysicsWorld* _physics = nullptr;
    int _obstacleMask = 0;
    float _side = 0.f;  // zero: one area, everything lies in it
};

}  // namespace game
