#pragma once
#include <string>

namespace engine {

/// The whole number with thousands grouped by ",", the same on every machine whatever its
/// locale: 1234567 → "1,234,567", -1234 → "-1,234", 0 → "0".
std::string FormatThousands(int value);

/// Short enough for a small counter: below a million as FormatThousands, above it in millions or
/// billions with at most one decimal, cut rather than rounded up (never more than the amount):
/// 999999 → "999,999", 1234567 → "1.2M", 1999999 → "1.9M", 25000000 → "25M", 1500000000 → "1.5B".
std::string FormatCompact(int value);

}  // namespace engine
