#pragma once
// The storage and stepping of every tween of one world (internal to the tween module). Tweens sit
// in one array in start order, so that those ending in the same frame complete in the order they
// were started; handles reach them through a slot table whose generations notice reuse.
// Ended tweens are only marked during a frame and removed at the end of the tween phase, so
// callbacks may start and kill tweens (their own included) while the array is being walked.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenDriver.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Transform;

/// What a tween writes: the transform properties are built in (no driver, no indirect call in
/// the common case); everything else goes through a driver.
enum class TweenKind : uint8_t {
    LocalPosition,
    Position,
    LocalScale,
    LocalRotation,
    Rotation,
    Driver,
    Delay
};

enum class TweenState : uint8_t { Playing, Paused, Ended };

/// The seldom-used parts of a tween, allocated only when one is set (from the block pool, as
/// kills and pop-ups set them all the time).
struct TweenExtras {
    static void* operator new(size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* extras) noexcept { BlockPool::Release(extras); }

    std::shared_ptr<const std::function<void()>> onUpdate;
    TweenCallback onComplete;
    AnimationCurve curve;
};

struct TweenRecord {
    TweenKind kind = TweenKind::Delay;
    TweenState state = TweenState::Playing;
    Ease ease = DefaultEase;
    bool useCurve = false;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool started = false;
    uint32_t slot = 0;
    uint32_t bornPass = 0;
    int loops = 1;  // negative: endless
    int loop = 0;   // loops finished so far
    float duration = 0.f;
    float elapsed = 0.f;  // within the current loop
    float delay = 0.f;
    Transform* transform = nullptr;
    // Built-in kinds: positions and scales in xyz, rotations as (x, y, z, w).
    glm::vec4 from{0.f};
    glm::vec4 to{0.f};
    std::shared_ptr<LifeToken> life;
    const void* target = nullptr;
    std::unique_ptr<TweenDriver> driver;
    std::unique_ptr<TweenExtras> extras;

    TweenExtras& Extras() {
        if (!extras) extras = std::make_unique<TweenExtras>();
        return *extras;
    }
};

class TweenPool : public std::enable_shared_from_this<TweenPool> {
public:
    TweenHandle Add(TweenRecord record);
    /// One frame of the tween phase: every playing tween advances by its clock's delta.
    void Update(float gameDelta, float realDelta);
    /// The tween behind a handle's slot, or null when it has been removed.
    TweenRecord* Find(uint32_t slot, uint32_t generation);
    void Kill(TweenRecord& record, bool complete);
    int KillTarget(const void* target, bool complete);
    /// Tweens not yet ended, paused ones included.
    int ActiveCount() const;

private:
    struct Slot {
        uint32_t record = 0;
        uint32_t generation = 0;
    };

    void Step(size_t index, float delta);
    /// Reads the start value, once.
    void Begin(TweenRecord& record);
    void ApplyValue(TweenRecord& record, float progress);
    float Progress(const TweenRecord& record, float time, int loop) const;
    float FinalProgress(const TweenRecord& record) const;
    /// Runs the update callback and, after the final step, the completion callback (unless the
    /// target died in between).
    void RunCallbacks(size_t index, bool final);
    void End(TweenRecord& record);
    size_t IndexOf(const TweenRecord& record) const { return _slots[record.slot].record; }
    void RemoveEnded();

    std::vector<TweenRecord> _records;
    std::vector<TweenRecord> _removed;  // kept for its capacity: no allocation per frame
    std::vector<Slot> _slots;
    std::vector<uint32_t> _freeSlots;
    uint32_t _pass = 0;
    bool _anyEnded = false;
};

}  // namespace engine
