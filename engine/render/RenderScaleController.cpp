#include "engine/render/RenderScaleController.h"

#include <algorithm>

namespace engine {
namespace {

// Each level down draws 1 / 1.25 as many pixels a point along each axis (about 0.64 of the
// pixels); a ratio this close to 1 gets a single level.
constexpr float kDensityStep = 1.25f;
constexpr float kSmallestStep = 1.1f;

RenderQuality QualityFor(float density, float ratio) {
    RenderQuality quality;
    quality.density = density;
    quality.sceneScale = std::min(1.f, density / ratio);
    // The shadow pass fills its whole map each frame: a scene drawn at fewer pixels takes a map of
    // a quarter the texels, and below half the scale one tap instead of four.
    if (quality.sceneScale < 0.999f) quality.shadowDivisor = 2;
    if (quality.sceneScale < 0.5f) quality.softShadows = false;
    return quality;
}

}  // namespace

void RenderScaleController::SetPixelRatio(float ratio) {
    if (ratio == _ratio || !(ratio > 0.f)) return;
    _ratio = ratio;
    BuildLevels();
}

void RenderScaleController::SetTargetFrameSeconds(double seconds) {
    if (seconds > 0.0) _target = seconds;
}

void RenderScaleController::BuildLevels() {
    _levels.clear();
    if (_ratio <= kSmallestStep) {
        _levels.push_back(QualityFor(_ratio, _ratio));
    } else {
        for (float density = _ratio; density > kSmallestStep; density /= kDensityStep)
            _levels.push_back(QualityFor(density, _ratio));
        _levels.push_back(QualityFor(1.f, _ratio));
    }
    _secondsAt.assign(_levels.size(), 0.0);
    _changes = 0;
    _level = 0;
    _count = 0;
    _windowSeconds = 0.0;
    _onTimeSeconds = 0.0;
    _raiseWaits.assign(_levels.size(), kRaiseWaitSeconds);
    _probationUntil = -1.0;
    if (!_adapting) Pin(_pinned);
    _changes = 0;
}

void RenderScaleController::Pin(float density) {
    _adapting = false;
    _pinned = density;
    size_t level = 0;
    for (size_t i = 0; i < _levels.size(); ++i)
        if (_levels[i].density >= density - 1e-3f) level = i;
    SetLevel(level);
}

void RenderScaleController::Adapt() {
    _adapting = true;
    _count = 0;
    _windowSeconds = 0.0;
    _onTimeSeconds = 0.0;
}

void RenderScaleController::SetLevel(size_t level) {
    if (level == _level) return;
    _level = level;
    ++_changes;
}

bool RenderScaleController::OnFrame(double seconds) {
    if (!(seconds > 0.0)) return false;
    _now += seconds;
    _secondsAt[_level] += seconds;
    if (!_adapting) return false;
    if (_count < _window.size()) _window[_count++] = static_cast<float>(seconds);
    _windowSeconds += seconds;
    if (_count < kMinFrames || (_windowSeconds < kWindowSeconds && _count < _window.size())) return false;
    const size_t before = _level;
    Decide();
    _count = 0;
    _windowSeconds = 0.0;
    return _level != before;
}

void RenderScaleController::Decide() {
    // The median: a loading hitch or a collector's pause in the window does not move the level.
    std::array<float, 64> sorted = _window;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(_count / 2);
    std::nth_element(sorted.begin(), middle, sorted.begin() + static_cast<std::ptrdiff_t>(_count));
    const double median = *middle;

    // A raised level that held through its probation is kept, and its next try waits as usual.
    if (_probationUntil >= 0.0 && _now > _probationUntil) {
        _probationUntil = -1.0;
        _raiseWaits[_level] = kRaiseWaitSeconds;
    }
    if (median > kSlowFactor * _target) {
        _onTimeSeconds = 0.0;
        if (_level + 1 >= _levels.size()) return;
        size_t next = _level + 1;
        if (_probationUntil >= 0.0) {
            // The try is lost: back to the level that held, and a longer wait before the next.
            _raiseWaits[_level] = std::min(2.0 * _raiseWaits[_level], kMaxRaiseWaitSeconds);
            _probationUntil = -1.0;
        } else {
            // Down as far as the frame is over its time, were its cost all in the pixels (it
            // is not, so the next windows may go further), and at least one level.
            const double scale = _levels[_level].sceneScale;
            const double share = scale * scale * _target / median;
            while (next + 1 < _levels.size() &&
                   static_cast<double>(_levels[next].sceneScale) * _levels[next].sceneScale > share)
                ++next;
        }
        SetLevel(next);
    } else if (median <= kOnTimeFactor * _target) {
        _onTimeSeconds += _windowSeconds;
        if (_level > 0 && _onTimeSeconds >= _raiseWaits[_level - 1]) {
            SetLevel(_level - 1);
            _onTimeSeconds = 0.0;
            _probationUntil = _now + kProbationSeconds;
        }
    } else {
        _onTimeSeconds = 0.0;
    }
}

}  // namespace engine
