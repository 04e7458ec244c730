#pragma once
// Runs the routines of one world: the routine phase resumes those whose wait is over, the
// end-of-frame phase those waiting for the frame's end.
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class World;

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : _world(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the first step now; the handle is not running when the routine ended in that step.
    RoutineHandle Start(Component& host, Routine routine);
    /// Stops a routine (and a nested routine it waits for); its coroutine frame is freed as soon
    /// as it is not executing.
    void Stop(const RoutineHandle& handle);
    void RunDue();
    void RunEndOfFrame();
    size_t ActiveCount() const { return _active.size(); }
    World& GetWorld() const { return _world; }

private:
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void StopState(RoutineState& state);
    bool IsDue(RoutineState& state);

    World& _world;
    std::vector<std::shared_ptr<RoutineState>> _active;
};

}  // namespace engine
