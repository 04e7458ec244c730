/*
 * Writes ints as text using integer arithmetic on a 64-bit magnitude, with the sign added
 * separately. FormatCompact hands amounts below a million to FormatThousands.
 */
#include "engine/tween/NumberFormat.h"

#include <cstdint>

namespace engine {

std::string FormatThousands(int value) {
    // Widened so that the magnitude of the smallest int fits.
    int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    std::string reversed;
    int digits = 0;
    // Runs at least once so that 0 yields a digit. Digits come out lowest first, so a comma goes
    // in before the fourth, seventh and tenth.
    do {
        if (digits > 0 && digits % 3 == 0) reversed.push_back(',');
        reversed.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (value < 0) reversed.push_back('-');
    return {reversed.rbegin(), reversed.rend()};
}

std::string FormatCompact(int value) {
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    if (magnitude < 1'000'000) return FormatThousands(value);
    const bool billions = magnitude >= 1'000'000'000;
    // Tenths of the unit, cut towards zero.
    const int64_t tenths = magnitude / (billions ? 100'000'000 : 100'000);
    std::string text = value < 0 ? "-" : "";
    text += std::to_string(tenths / 10);
    // The decimal is dropped from 100 units up: 123456789 has 1234 tenths and becomes "123M".
    if (tenths % 10 != 0 && tenths < 1000) text += "." + std::to_string(tenths % 10);
    return text + (billions ? "B" : "M");
}

}  // namespace engine
