/*
 * Drives the world's clock from two inputs, a wanted scale and a pause flag: the wanted scale is
 * remembered in _lastTimeScale and reaches the clock only while not paused.
 */
#include "framework/core/TimeManager.h"

#include "engine/core/World.h"
#include "framework/core/PersistentSingleton.h"

namespace framework {

engine::Ref<TimeManager> TimeManager::_instance;

void TimeManager::Awake() {
    if (!ClaimPersistentInstance(_instance, *this, DuplicateRemoval::DestroyAtOnce)) return;
    _lastTimeScale = GetWorld().GetTime().TimeScale();
    _isPaused = _lastTimeScale == 0.f;
}

float TimeManager::Timescale() const {
    return GetWorld().GetTime().TimeScale();
}

void TimeManager::SetTimescale(float value) {
    // While paused, SetTimescale(0.5) leaves the clock at 0, and un-pausing then applies 0.5.
    if (!_isPaused) GetWorld().GetTime().SetTimeScale(value);
    _lastTimeScale = value;
    _onTimescaleChanged.Invoke(value);
}

void TimeManager::SetIsPaused(bool paused) {
    _isPaused = paused;
    GetWorld().GetTime().SetTimeScale(paused ? 0.f : _lastTimeScale);
    _onPause.Invoke(paused);
}

void TimeManager::HoldPause(std::string_view owner, bool held) {
    // Comparing emptiness before and after means a second owner's hold, or a release by a
    // non-owner, announces nothing.
    const bool wasHeld = !_pauseOwners.empty();
    if (held)
        _pauseOwners.emplace(owner);
    else if (auto it = _pauseOwners.find(owner); it != _pauseOwners.end())
        _pauseOwners.erase(it);
    const bool isHeld = !_pauseOwners.empty();
    if (isHeld != wasHeld) SetIsPaused(isHeld);
}

}  // namespace framework
