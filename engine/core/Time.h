#pragma once
// The clock of one world: game time (scaled) and real time, frame and physics-step deltas.
#include <algorithm>
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float FixedDeltaTime = 0.02f;
    static constexpr float MaximumDeltaTime = 1.f / 3.f;

    /// Game seconds of this frame (the fixed step inside physics-step calls).
    float DeltaTime() const { return _inFixedStep ? FixedDeltaTime : _deltaTime; }
    /// Real seconds of this frame, unscaled.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    /// Game seconds since the world started.
    double TimeSinceStart() const { return _inFixedStep ? _fixedTime : _time; }
    /// Real seconds since the world started.
    double RealTimeSinceStart() const { return _realTime; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = std::max(0.f, scale); }
    int64_t FrameCount() const { return _frameCount; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    bool InFixedStep() const { return _inFixedStep; }

private:
    friend class World;

    float _deltaTime = 0.f;
    float _unscaledDeltaTime = 0.f;
    double _time = 0.0;
    double _fixedTime = 0.0;
    double _realTime = 0.0;
    float _timeScale = 1.f;
    int64_t _frameCount = 0;
    int _targetFrameRate = 60;
    bool _inFixedStep = false;
    double _fixedAccumulator = 0.0;
};

}  // namespace engine
