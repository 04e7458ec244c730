#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(glm::vec2 windowSize) const {
    constexpr float kSmallest = 1e-4f;
    if (_scaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(_scaleFactor, kSmallest);
    if (_referenceResolution.x <= 0.f || _referenceResolution.y <= 0.f) return 1.f;
    // Blending in log space keeps a half match between the two scales' ratios: at 0.5 a window
    // twice as wide and equally tall scales by √2.
    const float logWidth = std::log2(windowSize.x / _referenceResolution.x);
    const float logHeight = std::log2(windowSize.y / _referenceResolution.y);
    const float match = std::clamp(_matchWidthOrHeight, 0.f, 1.f);
    return std::max(std::exp2(logWidth + (logHeight - logWidth) * match), kSmallest);
}

}  // namespace engine
