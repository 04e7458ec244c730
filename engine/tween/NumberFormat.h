#pragma once
#include <string>

namespace engine {

/// The whole number with thousands grouped by ",", the same on every machine whatever its
/// locale: 1234567 → "1,234,567", -1234 → "-1,234", 0 → "0".
std::string FormatThousands(int value);

}  // namespace engine
