/*
 * Forwards a component's requests to its game object and that object's world, so the owner must be
 * set before these calls. Routines are run by the world's scheduler, while the component keeps
 * handles to those it may still have to stop.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/core/internal/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

World& Component::GetWorld() const {
    return _gameObject->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake or under an inactive object only the flag changes, and the world is not told.
    if (!_gameObject->ActiveInHierarchy() || !_awoken) return;
    GetWorld().SetComponentEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject->ActiveInHierarchy() || !IsAlive()) {
        Log::Error("Routine couldn't be started because the game object '" + _gameObject->Name() +
                   "' is inactive!");
        return {};
    }
    // Drops finished handles, so the list does not grow with each routine started.
    std::erase_if(_routines, [](const RoutineHandle& h) { return !h.IsRunning(); });
    RoutineHandle handle = GetWorld().Routines().Start(*this, std::move(routine));
    if (handle.IsRunning()) _routines.push_back(handle);
    return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // A handle that is empty or belongs to another component is ignored.
    if (handle.State() && handle.State()->host == this) GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    // Moved out first, so the loop walks its own list even if _routines changes during a stop.
    const std::vector<RoutineHandle> routines = std::move(_routines);
    _routines.clear();
    for (const RoutineHandle& handle : routines)
        GetWorld().Routines().Stop(handle);
}

}  // namespace engine
