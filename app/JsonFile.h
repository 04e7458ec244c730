#pragma once
#include <filesystem>

#include "engine/core/Value.h"

namespace app {

/// Writes the value as indented JSON; throws std::runtime_error naming the file when it cannot.
void WriteJsonFile(const std::filesystem::path& path, const engine::Value& value);

}  // namespace app
