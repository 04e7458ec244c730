#pragma once
// One touch of the primary pointer as the input tracker records it: when it began, how far it
// has been dragged in total and in the last frame, and where the pointer was last frame. The
// current position and the durations are read from the world when asked, not stored.
#include <optional>

#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace framework {

class IMouseData {
public:
    virtual ~IMouseData() = default;
    /// Updated at least once while the pointer was held since the last reset.
    virtual bool IsTouching() const = 0;
    /// Game seconds since start when the record was reset.
    virtual float TouchTimeScaled() const = 0;
    /// Real seconds since start when the record was reset.
    virtual float TouchTimeUnscaled() const = 0;
    /// Sum of the lengths of every per-frame movement since the reset, in pixels.
    virtual float SummaryDragDistance() const = 0;
    virtual glm::vec2 SummaryDragDelta() const = 0;
    /// Movement between the last two updates.
    virtual glm::vec2 FrameDragDelta() const = 0;
    /// The pointer's position now, in pixels from the window's top-left corner.
    virtual glm::vec2 Position() const = 0;
    /// The position at the last update while held; none after a reset.
    virtual std::optional<glm::vec2> PrevMousePos() const = 0;
    /// Game seconds now minus TouchTimeScaled.
    virtual float TouchDurationScaled() const = 0;
    /// Real seconds now minus TouchTimeUnscaled.
    virtual float TouchDurationUnscaled() const = 0;
};

/// A value record: copies are independent. It reads the clock and pointer of the world it was
/// made in, so it must not outlive that world.
class MouseData final : public IMouseData {
public:
    /// Not touching, the given reset times, no previous position, no movement.
    static MouseData GetDefault(engine::World& world, float touchTime, float touchTimeUnscaled);
    /// GetDefault with the world's current game and real time.
    static MouseData GetDefaultFromUpdate(engine::World& world);
    /// The record that follows `previous` when the held pointer is at `mousePos`.
    MouseData(const MouseData& previous, glm::vec2 mousePos);
    MouseData(const MouseData&) = default;
    MouseData& operator=(const MouseData&) = default;

    bool IsTouching() const override { return _isTouching; }
    float TouchTimeScaled() const override { return _touchTimeScaled; }
    float TouchTimeUnscaled() const override { return _touchTimeUnscaled; }
    float SummaryDragDistance() const override { return _summaryDragDistance; }
    glm::vec2 SummaryDragDelta() const override { return _summaryDragDelta; }
    glm::vec2 FrameDragDelta() const override { return _frameDragDelta; }
    glm::vec2 Position() const override;
    std::optional<glm::vec2> PrevMousePos() const override { return _previousFramePosition; }
    float TouchDurationScaled() const override;
    float TouchDurationUnscaled() const override;

private:
    explicit MouseData(engine::World& world) : _world(&world) {}

    engine::World* _world;
    bool _isTouching = false;
    float _touchTimeScaled = 0.f;
    float _touchTimeUnscaled = 0.f;
    std::optional<glm::vec2> _previousFramePosition;
    float _summaryDragDistance = 0.f;
    glm::vec2 _summaryDragDelta{0.f};
    glm::vec2 _frameDragDelta{0.f};
};

}  // namespace framework
