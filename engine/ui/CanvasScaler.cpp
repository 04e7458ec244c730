/*
 * Works out window pixels per canvas unit from a constant or from the screen's density.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>

#include "engine/core/Screen.h"

namespace engine {

namespace {
constexpr float kSmallest = 1e-4f;
}

float DensityScale(const Screen& screen, float unitsPerDp) {
    if (unitsPerDp <= 0.f) return 1.f;
    // 2 pixels per dp at 4 units per dp gives 0.5.
    return std::max(screen.PixelsPerDp() / unitsPerDp, kSmallest);
}

float CanvasScaler::ScaleFactorFor(const Screen& screen) const {
    if (_scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(_scaleFactor, kSmallest);
    return DensityScale(screen, _unitsPerDp);
}

}  // namespace engine
