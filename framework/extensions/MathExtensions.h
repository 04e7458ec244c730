#pragma once
#include <glm/vec3.hpp>

namespace framework::MathExtensions {

/// The fractional part, always in [0, 1): Frac(-1.25) is 0.75; NaN for NaN and the infinities.
float Frac(float val);
/// Each component clamped between the two borders' same components, in either order.
glm::vec3 Clamp(const glm::vec3& value, const glm::vec3& topRightBorder, const glm::vec3& bottomLeftBorder);

}  // namespace framework::MathExtensions
