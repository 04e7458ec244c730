#pragma once
#include <filesystem>

#include "engine/core/OutputFile.h"
#include "engine/core/Value.h"

namespace engine {
class PreferenceStore;
}

namespace app {

/// Every preference key as {"<key>": {"type": "int"|"float"|"string", "value": ...}, ...}.
/// A NaN or infinite float's value is the string "NaN", "Infinity" or "-Infinity". A string that
/// is not UTF-8 has each bad byte as U+FFFD and its exact bytes in hex under "valueBytes"; a key
/// that is not UTF-8 is named "<key with U+FFFD> [<hex of its bytes>]" and its bytes are under
/// "keyBytes".
engine::Value StateOf(const engine::PreferenceStore& store);
/// Writes StateOf(store) to the file of --state-out.
void WriteStateFile(const std::filesystem::path& path, const engine::PreferenceStore& store,
                    const engine::OutputRules& rules);

}  // namespace app
