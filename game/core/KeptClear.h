#pragma once
// The part of the screen that what is held over the world (the areas' counters, the aim ring)
// keeps clear of while it shows: the first-run move hint. Window pixels; one rectangle at a time,
// set by what shows there and cleared when it goes.
#include <cmath>
#include <optional>

#include <glm/vec2.hpp>

namespace game {

class KeptClear {
public:
    struct Area {
        glm::vec2 low{0.f};   // top-left, window pixels
        glm::vec2 high{0.f};  // bottom-right
    };

    static void Set(std::optional<Area> area) { _area = area; }
    static const std::optional<Area>& Get() { return _area; }

    /// The least move (window pixels) up, left or right that takes a box from `low` to `high`
    /// off the area while keeping it inside the room from `roomLow` to `roomHigh`; zero when it
    /// does not overlap the area, none when no such move exists. With `awayFromX`, a move sideways
    /// only away from that column (what stands there, such as the hunter, stays in sight).
    static std::optional<glm::vec2> MoveOutOf(glm::vec2 low, glm::vec2 high, glm::vec2 roomLow,
                                              glm::vec2 roomHigh,
                                              std::optional<float> awayFromX = std::nullopt) {
        if (!_area || !(low.x < _area->high.x && high.x > _area->low.x && low.y < _area->high.y &&
                        high.y > _area->low.y))
            return glm::vec2(0.f);
        const glm::vec2 moves[] = {
            {0.f, _area->low.y - high.y}, {_area->high.x - low.x, 0.f}, {_area->low.x - high.x, 0.f}};
        std::optional<glm::vec2> best;
        for (const glm::vec2& move : moves) {
            const glm::vec2 a = low + move;
            const glm::vec2 b = high + move;
            const float centre = (low.x + high.x) * 0.5f;
            if (awayFromX && move.x != 0.f && (move.x > 0.f) == (*awayFromX > centre)) continue;
            // Half a pixel of slack: a box held at the room's edge sits there up to rounding.
            constexpr float kSlack = 0.5f;
            const bool inRoom = a.x >= roomLow.x - kSlack && a.y >= roomLow.y - kSlack &&
                                b.x <= roomHigh.x + kSlack && b.y <= roomHigh.y + kSlack;
            if (inRoom &&
                (!best || std::abs(move.x) + std::abs(move.y) < std::abs(best->x) + std::abs(best->y)))
                best = move;
        }
        return best;
    }

private:
    static inline std::optional<Area> _area;
};

}  // namespace game
