#pragma once
// The caller's side of one running tween or delayed call. A handle is a small value: copy it,
// keep it in a field, test it later. Every operation on a handle whose tween has ended (or on
// an empty handle) does nothing.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Enum.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"

namespace engine {

class TweenPool;

/// How a looping tween starts its next loop: from the start again, or back from the end.
enum class LoopType { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;

    /// Not yet ended: running, waiting out its delay or paused. False once it completed, was
    /// killed, or its target was destroyed.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;

    /// Ends the tween. With `complete`, the end value is applied first and the on-complete
    /// callback runs; without, the value stays where it is and no callback runs.
    void Kill(bool complete = false);
    void Pause();
    /// Resumes a paused tween.
    void Play();

    /// Options; each returns the handle so that they chain.
    TweenHandle& SetEase(Ease ease);
    /// Eases by a keyframed curve of normalised time (the curve is copied).
    TweenHandle& SetEase(const AnimationCurve& curve);
    /// `count` loops in all (negative: endless; 0 and 1 play once).
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Advances on real time (true), unaffected by the game's time scale, or on game time.
    TweenHandle& SetUpdate(bool realTime);
    /// Seconds to wait before starting; the start value is read when the wait ends.
    TweenHandle& SetDelay(float seconds);
    /// Runs after each application of the value, the final one included.
    TweenHandle& OnUpdate(std::function<void()> callback);
    /// Runs once, after the final value has been applied.
    TweenHandle& OnComplete(TweenCallback callback);

private:
    friend class TweenPool;
    TweenHandle(std::weak_ptr<TweenPool> pool, uint32_t slot, uint32_t generation)
        : _pool(std::move(pool)), _slot(slot), _generation(generation) {}

    std::weak_ptr<TweenPool> _pool;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::LoopType, "Restart", "Yoyo");
