/*
 * Converts colours between float channels, bytes and hexadecimal text. Formatting a float colour
 * goes through ToColor32 first, so both ToHex forms share one rounding rule. Parsing strips
 * prefixes, checks the length, then reads two-character pieces through ParseByte.
 */
#include "framework/extensions/ColorExtensions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace framework::ColorExtensions {
namespace {

std::uint8_t ToByte(float channel) {
    const float scaled = std::clamp(channel, 0.f, 1.f) * 255.f;
    float rounded = std::floor(scaled);
    const float fraction = scaled - rounded;
    // A channel of 0.5 scales to 127.5; 127 is odd, so the half goes up to 128. With an even whole
    // part the half is dropped.
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(rounded, 2.f) != 0.f)) rounded += 1.f;
    return static_cast<std::uint8_t>(rounded);
}

void RemoveAll(std::string& text, std::string_view piece) {
    // The search resumes where the piece was cut, so a match formed across the cut is not seen:
    // removing "0x" from "00xx" leaves "0x".
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
        text.erase(at, piece.size());
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint8_t ParseByte(std::string_view piece) {
    size_t begin = 0;
    size_t end = piece.size();
    while (begin < end && IsSpace(piece[begin]))
        ++begin;
    while (end > begin && IsSpace(piece[end - 1]))
        --end;
    if (begin == end) throw std::invalid_argument("'" + std::string(piece) + "' holds no hexadecimal digits");
    int value = 0;
    for (size_t i = begin; i < end; ++i) {
        const int digit = HexDigit(piece[i]);
        if (digit < 0)
            throw std::invalid_argument("'" + std::string(piece) + "' is not a hexadecimal number");
        value = value * 16 + digit;
    }
    // ToColor passes two characters at most, so the value cannot exceed 255 and the cast loses
    // nothing.
    return static_cast<std::uint8_t>(value);
}

}  // namespace

engine::Color GetWithAlpha(const engine::Color& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

Color32 ToColor32(const engine::Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

std::string ToHex(const engine::Color& color) {
    return ToHex(ToColor32(color));
}

std::string ToHex(const Color32& color) {
    // Six digits and the terminating zero.
    char text[7];
    std::snprintf(text, sizeof text, "%02X%02X%02X", color.r, color.g, color.b);
    return text;
}

Color32 ToColor(std::string_view hex) {
    std::string text(hex);
    // The match is case-sensitive: in "0XFF8000" the prefix stays, and its X makes the first piece
    // throw.
    RemoveAll(text, "0x");
    RemoveAll(text, "#");
    if (text.size() < 6)
        throw std::out_of_range("'" + text +
                                "' is too short for a colour: six hexadecimal digits are needed");
    const std::string_view digits = text;
    Color32 color;
    color.r = ParseByte(digits.substr(0, 2));
    color.g = ParseByte(digits.substr(2, 2));
    color.b = ParseByte(digits.substr(4, 2));
    // Other lengths leave alpha at 255 and ignore the surplus, so "FF80007" reads as "FF8000".
    color.a = digits.size() == 8 ? ParseByte(digits.substr(6, 2)) : 255;
    return color;
}

}  // namespace framework::ColorExtensions
