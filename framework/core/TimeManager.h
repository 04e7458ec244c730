#pragma once
// The game's time scale and pause state: pausing stops the engine's clock and remembers the scale
// in force, so that un-pausing restores it; both changes are announced.
//
// The pause has owners (the window's focus, a menu, a panel): each holds or lets go of it under
// its own name, and the clock runs only while none holds it. So the focus coming back while a
// menu is open changes nothing.
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace framework {

class ITimeManager {
public:
    virtual ~ITimeManager() = default;
    virtual float LastTimeScale() const = 0;
    virtual float Timescale() const = 0;
    virtual void SetTimescale(float value) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetIsPaused(bool paused) = 0;
    virtual engine::Event<bool>& OnPauseEvent() = 0;
    virtual engine::Event<float>& OnTimescaleChangedEvent() = 0;
    /// Holds (or lets go of) the pause for `owner`; writes IsPaused only when the first owner
    /// takes it or the last one lets go.
    virtual void HoldPause(std::string_view owner, bool held) = 0;
    virtual bool PauseHeldBy(std::string_view owner) const = 0;
};

class TimeManager final : public engine::Component, public ITimeManager {
public:
    static ITimeManager* Instance() { return _instance.Get(); }

    void Awake() override;

    float LastTimeScale() const override { return _lastTimeScale; }
    /// The engine's current global scale (0 while paused).
    float Timescale() const override;
    /// Sets the engine's scale unless paused, remembers it always, then announces it.
    void SetTimescale(float value) override;
    bool IsPaused() const override { return _isPaused; }
    /// Stops (0) or restores the engine's scale, then announces the state; writing the same
    /// state again re-applies and announces it again.
    void SetIsPaused(bool paused) override;
    engine::Event<bool>& OnPauseEvent() override { return _onPause; }
    engine::Event<float>& OnTimescaleChangedEvent() override { return _onTimescaleChanged; }
    void HoldPause(std::string_view owner, bool held) override;
    bool PauseHeldBy(std::string_view owner) const override { return _pauseOwners.contains(owner); }

private:
    static engine::Ref<TimeManager> _instance;
    bool _isPaused = false;
    float _lastTimeScale = 1.f;
    engine::Event<bool> _onPause;
    engine::Event<float> _onTimescaleChanged;
    std::set<std::string, std::less<>> _pauseOwners;
};

}  // namespace framework
