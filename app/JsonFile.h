#pragma once
// The exit files' JSON: each written on its own and atomically, with what JSON cannot hold
// (non-finite numbers, bytes that are not UTF-8) in a fixed, valid form.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/OutputFile.h"
#include "engine/core/Value.h"

namespace app {

/// Writes the value as indented JSON by engine::WriteOutputFile, so that the file is either the
/// whole new text or what it was before. Throws std::runtime_error naming the file when it cannot.
void WriteJsonFile(const std::filesystem::path& path, const engine::Value& value,
                   const engine::OutputRules& rules = {});

/// A finite number as itself; NaN and the infinities as the strings "NaN", "Infinity" and
/// "-Infinity".
engine::Value JsonNumber(double number);
/// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);
/// The text with every byte that is not part of a well-formed UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);
/// The bytes as lower-case hexadecimal, two digits each.
std::string HexBytes(std::string_view bytes);

}  // namespace app
