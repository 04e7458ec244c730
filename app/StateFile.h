#pragma once
#include <filesystem>

#include "engine/core/Value.h"

namespace engine {
class PreferenceStore;
}

namespace app {

/// Every preference key as {"<key>": {"type": "int"|"float"|"string", "value": ...}, ...}.
engine::Value StateOf(const engine::PreferenceStore& store);
/// Writes StateOf(store) to the file of --state-out.
void WriteStateFile(const std::filesystem::path& path, const engine::PreferenceStore& store);

}  // namespace app
