#pragma once
// Shared by the fuzz harnesses: a private copy of the asset folder whose files link to the
// project's assets, so that a harness can put its input in place of one data file and load it
// through the real loaders (prefabs and resources it names still resolve).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

/// The copied asset root, made on first use (types registered, console logging off).
const std::filesystem::path& AssetRoot();

/// Replaces `relativePath` (e.g. "scenes/Fuzz.json") under AssetRoot() with the given bytes.
void WriteAsset(const std::string& relativePath, const uint8_t* data, size_t size);

/// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
