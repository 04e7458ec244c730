#pragma once
// The tweening facility of one world: value animations of transforms and of any property
// reachable through a getter and a setter, integer counters, paths, jumps and delayed calls.
// Every tween is bound to a target object and ends silently (no callback, no further write)
// once the target is destroyed. Tweens advance in the tween phase of the frame loop, on game
// time unless set to real time; one started during a frame first moves in that frame's tween
// phase (by the whole frame's delta), one started during the tween phase in the next frame's.
//
//   Tweens(world).LocalMove(transform, {0, 1, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldSystem.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenPool;
class World;

class TweenSystem final : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::Tweens;
    TweenSystem();
    ~TweenSystem() override;

    /// The world's tween system, added on first use.
    static TweenSystem& Of(World& world);

    void OnTweens(World& world) override;

    // Transforms (bound to the transform's object). Start values are read when the tween starts.
    TweenHandle LocalMove(Transform& transform, const glm::vec3& to, float duration);
    TweenHandle LocalMoveX(Transform& transform, float x, float duration);
    /// Moves in world space.
    TweenHandle Move(Transform& transform, const glm::vec3& to, float duration);
    /// The local scale.
    TweenHandle Scale(Transform& transform, const glm::vec3& to, float duration);
    TweenHandle Scale(Transform& transform, float to, float duration);
    /// Local rotation by the shortest path, to a rotation or to Euler degrees.
    TweenHandle LocalRotate(Transform& transform, const glm::quat& to, float duration);
    TweenHandle LocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
    /// World rotation by the shortest path.
    TweenHandle Rotate(Transform& transform, const glm::quat& to, float duration);
    /// Moves in world space from where the transform is through `points` in order, along a
    /// Catmull-Rom curve measured with `samplesPerSegment` samples, at an even speed.
    TweenHandle Path(Transform& transform, std::vector<glm::vec3> points, float duration,
                     int samplesPerSegment = 10);
    /// Moves the local position to `to` in `jumps` hops of `height` (world up in the parent's
    /// space), landing exactly on `to`.
    TweenHandle LocalJump(Transform& transform, const glm::vec3& to, float height, int jumps, float duration);

    /// Animates a property of `target` from the getter's value (read at the start) to `end`,
    /// writing through the setter. Values: float, int, glm::vec2/3/4, glm::quat, Color.
    template <class T, class Getter, class Setter>
    TweenHandle To(const T& target, Getter getter, Setter setter, const TweenValueOf<Getter>& end,
                   float duration) {
        return Start(
            LifeTokenOf(&target), &target,
            std::make_unique<PropertyDriver<Getter, Setter>>(std::move(getter), std::move(setter), end),
            duration);
    }

    // Each handler below is moved into its tween; clang-tidy does not see the move through the
    // calls that depend on T.
    // NOLINTBEGIN(performance-unnecessary-value-param)

    /// Calls `onValue` with a float going from `from` to `to`.
    template <class T>
    TweenHandle Float(const T& target, float from, float to, float duration,
                      std::function<void(float)> onValue) {
        return StartFloat(LifeTokenOf(&target), &target, from, to, duration, std::move(onValue));
    }

    /// Counts a whole number from `from` to `to`, passing each new value formatted with
    /// FormatThousands to `setText`; ends on exactly `to`.
    template <class T>
    TweenHandle Counter(const T& target, int from, int to, float duration,
                        std::function<void(const std::string&)> setText) {
        return StartCounter(LifeTokenOf(&target), &target, from, to, duration, std::move(setText));
    }

    /// Calls `call` after `delay` seconds (of real time when asked), unless `target` has been
    /// destroyed by then.
    template <class T>
    TweenHandle DelayedCall(const T& target, float delay, TweenCallback call, bool realTime = false) {
        return StartDelayedCall(LifeTokenOf(&target), &target, delay, std::move(call), realTime);
    }
    // NOLINTEND(performance-unnecessary-value-param)

    /// Kills every tween started on `target` (the same object the tween was started with);
    /// returns how many.
    template <class T>
    int KillTweensOf(const T& target, bool complete = false) {
        return KillTarget(&target, complete);
    }

    /// Tweens and delayed calls not yet ended, paused ones included.
    int ActiveCount() const;

private:
    TweenHandle Start(std::shared_ptr<LifeToken> life, const void* target,
                      std::unique_ptr<TweenDriver> driver, float duration);
    TweenHandle StartFloat(std::shared_ptr<LifeToken> life, const void* target, float from, float to,
                           float duration, std::function<void(float)> onValue);
    TweenHandle StartCounter(std::shared_ptr<LifeToken> life, const void* target, int from, int to,
                             float duration, std::function<void(const std::string&)> setText);
    TweenHandle StartDelayedCall(std::shared_ptr<LifeToken> life, const void* target, float delay,
                                 TweenCallback call, bool realTime);
    int KillTarget(const void* target, bool complete);

    std::shared_ptr<TweenPool> _pool;
};

/// The world's tween system (TweenSystem::Of).
TweenSystem& Tweens(World& world);

}  // namespace engine
