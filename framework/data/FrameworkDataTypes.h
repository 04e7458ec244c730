#pragma once
namespace engine {
class TypeRegistry;
}

namespace framework {

/// Registers the data manager and the guarded store's settings by their short names.
void RegisterFrameworkDataTypes(engine::TypeRegistry& registry);

}  // namespace framework
