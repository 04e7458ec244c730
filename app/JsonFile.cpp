/*
 * Gives values that JSON cannot carry a fixed text form and writes finished documents to disk.
 * SequenceLength is the one judge of UTF-8: the check and the repair both walk the text by its
 * answer, so text that passes IsValidUtf8 comes back from ValidUtf8 unchanged. The functions share
 * no state and may be called in any order.
 */
#include "app/JsonFile.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/OutputFile.h"

namespace app {
namespace fs = std::filesystem;
namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one.
size_t SequenceLength(std::string_view text) {
    // The cast matters where plain char is signed: 0xE2 would otherwise compare as a negative
    // number. Byte 0 is read unasked, so `text` must not be empty, which both callers' loops
    // ensure.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
        // Continuation bytes (0x80 to 0xBF), 0xC0 and 0xC1, and leads above 0xF4 start no
        // sequence.
        return 0;
    }
    // The size is tested first, so a sequence cut off by the end of the text is refused before its
    // missing bytes are read.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

void WriteJsonFile(const fs::path& path, const engine::Value& value, const engine::OutputRules& rules) {
    if (const std::string error = engine::WriteOutputFile(path, value.Dump(true) + "\n", rules);
        !error.empty())
        throw std::runtime_error(path.string() + ": cannot write the file: " + error);
}

engine::Value JsonNumber(double number) {
    if (std::isnan(number)) return engine::Value("NaN");
    if (std::isinf(number)) return engine::Value(number > 0 ? "Infinity" : "-Infinity");
    return engine::Value(number);
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const size_t length = SequenceLength(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        const size_t length = SequenceLength(text);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            // Only one byte is dropped, so the next is tried as a lead of its own: E2 82 41
            // becomes two U+FFFD and then "A".
            text.remove_prefix(1);
        } else {
            valid.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return valid;
}

std::string HexBytes(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0xF];
    }
    return hex;
}

}  // namespace app
