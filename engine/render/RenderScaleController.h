#pragma once
// Chooses how finely the 3D scene is drawn: from the screen's full density down to one pixel a
// point (a browser's CSS pixel), in steps, from the time the frames take. The shadow map's size
// and filter follow the same level. A level changes only on a window of frames, lower when the
// frames are clearly too slow, higher after a stretch of frames on time, and a level that was
// tried and lost again waits twice as long before the next try. Pure logic, no GL: the renderer
// feeds it each frame's real duration, tests a simulated clock. (Each level keeps its own wait, so
// that holding the level below a lost one does not make the lost one look worth a quick retry.)
#include <array>
#include <cstddef>
#include <vector>

namespace engine {

/// How one quality level draws the scene.
struct RenderQuality {
    /// Scene pixels per screen pixel along each axis, (0, 1]; 1 draws straight to the screen.
    float sceneScale = 1.f;
    /// Scene pixels per point: between 1 and the screen's pixel ratio.
    float density = 1.f;
    /// The shadow map's side is the light's resolution divided by this (1 or 2).
    int shadowDivisor = 1;
    /// Four compared bilinear taps (edges fade over about four texels) or one (about two).
    bool softShadows = true;
};

class RenderScaleController {
public:
    /// The screen's pixels per point; the levels run from it down to 1 (a single level at 1 or
    /// less). A change starts again at full density.
    void SetPixelRatio(float ratio);
    /// The frame period aimed at (1 / the target frame rate).
    void SetTargetFrameSeconds(double seconds);
    /// Holds the scene at `density` pixels a point (clamped to 1 .. the ratio; the nearest level
    /// at or above it). The default holds it at full density.
    void Pin(float density);
    /// Follows the frame time from now on, starting from the current level.
    void Adapt();
    bool Adapting() const { return _adapting; }

    /// One frame of `seconds` real time has passed; true when the level changed with it.
    bool OnFrame(double seconds);

    const RenderQuality& Quality() const { return _levels[_level]; }
    /// 0 is full density; LevelCount() - 1 is one pixel a point.
    int Level() const { return static_cast<int>(_level); }
    int LevelCount() const { return static_cast<int>(_levels.size()); }
    const RenderQuality& QualityAt(int level) const { return _levels.at(static_cast<size_t>(level)); }
    /// Real seconds spent at each level since the ratio was last set, and the changes made.
    double SecondsAt(int level) const { return _secondsAt.at(static_cast<size_t>(level)); }
    int Changes() const { return _changes; }

    /// A frame's median slower than this many target periods lowers the level.
    static constexpr double kSlowFactor = 1.25;
    /// A frame's median within this many target periods counts as on time.
    static constexpr double kOnTimeFactor = 1.1;
    /// Frames of at least this much real time (and kMinFrames of them) make one decision.
    static constexpr double kWindowSeconds = 0.5;
    static constexpr size_t kMinFrames = 8;
    /// On-time seconds before trying a level up; doubled for that level after each try that was
    /// lost again within kProbationSeconds, up to kMaxRaiseWaitSeconds.
    static constexpr double kRaiseWaitSeconds = 2.0;
    static constexpr double kMaxRaiseWaitSeconds = 32.0;
    static constexpr double kProbationSeconds = 1.5;

private:
    void BuildLevels();
    void SetLevel(size_t level);
    void Decide();

    float _ratio = 1.f;
    double _target = 1.0 / 60.0;
    bool _adapting = false;
    float _pinned = 1e9f;  // full density
    std::vector<RenderQuality> _levels = std::vector<RenderQuality>(1);
    std::vector<double> _secondsAt = std::vector<double>(1, 0.0);
    size_t _level = 0;
    int _changes = 0;

    // The current window of frame times (kept in place: no allocation per frame).
    std::array<float, 64> _window{};
    size_t _count = 0;
    double _windowSeconds = 0.0;
    double _now = 0.0;
    double _onTimeSeconds = 0.0;
    /// Per level, the on-time seconds below it before it is tried.
    std::vector<double> _raiseWaits = std::vector<double>(1, kRaiseWaitSeconds);
    double _probationUntil = -1.0;
};

}  // namespace engine
