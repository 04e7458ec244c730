#pragma once
#include <string_view>

#include "engine/core/Reflection.h"

namespace framework::TypeUtility {

/// The registered type whose short name (no namespace) is exactly `name`; null when none.
const engine::TypeInfo* GetTypeByName(std::string_view name,
                                      const engine::TypeRegistry& registry = engine::TypeRegistry::Global());

}  // namespace framework::TypeUtility
