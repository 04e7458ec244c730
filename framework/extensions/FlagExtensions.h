#pragma once
// Bit-flag tests: every bit set in `valToCheck` is also set in `val` (so 0 is always contained).
#include <cstdint>

namespace framework::FlagExtensions {

inline bool HasFlag(std::uint8_t val, std::uint8_t valToCheck) {
    return static_cast<std::uint8_t>(valToCheck & ~val) == 0;
}
inline bool HasFlag(std::int16_t val, std::int16_t valToCheck) {
    return static_cast<std::int16_t>(valToCheck & ~val) == 0;
}
inline bool HasFlag(std::int32_t val, std::int32_t valToCheck) {
    return (valToCheck & ~val) == 0;
}
inline bool HasFlag(std::int64_t val, std::int64_t valToCheck) {
    return (valToCheck & ~val) == 0;
}

}  // namespace framework::FlagExtensions
