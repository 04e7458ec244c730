#pragma once
// Colours to and from hexadecimal text ("FF8000", "#FF800080", "0xFF8000").
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace framework {

/// A colour with 8-bit channels.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

namespace ColorExtensions {

/// The same red, green and blue with the given alpha.
engine::Color GetWithAlpha(const engine::Color& color, float alpha);
/// Each channel clamped to 0..1, times 255, rounded to the nearest integer (halves to even).
Color32 ToColor32(const engine::Color& color);
/// Red, green and blue as six upper-case hexadecimal digits; no prefix, no alpha.
std::string ToHex(const engine::Color& color);
std::string ToHex(const Color32& color);
/// Drops every "0x", then every "#"; two hexadecimal digits each for red, green, blue and, when
/// exactly eight characters remain, alpha (else 255). Pieces may carry white space around their
/// digits. std::out_of_range for fewer than six characters, std::invalid_argument for a piece
/// that is not hexadecimal.
Color32 ToColor(std::string_view hex);

}  // namespace ColorExtensions
}  // namespace framework
