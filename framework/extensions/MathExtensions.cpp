#include "framework/extensions/MathExtensions.h"

#include <cmath>
#include <limits>

#include <glm/common.hpp>

namespace framework::MathExtensions {

float Frac(float val) {
    // NaN and the infinities have no fractional part: NaN, as the subtraction below gives.
    if (!std::isfinite(val)) return std::numeric_limits<float>::quiet_NaN();
    const float fraction = val - std::floor(val);
    // A tiny negative value would round up to 1 itself; keep the result below 1.
    return fraction < 1.f ? fraction : std::nextafter(1.f, 0.f);
}

glm::vec3 Clamp(const glm::vec3& value, const glm::vec3& topRightBorder, const glm::vec3& bottomLeftBorder) {
    return glm::clamp(value, glm::min(topRightBorder, bottomLeftBorder),
                      glm::max(topRightBorder, bottomLeftBorder));
}

}  // namespace framework::MathExtensions
