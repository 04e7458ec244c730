#pragma once
namespace engine {
class TypeRegistry;
}

namespace framework {

/// Registers the boot's initializer by their short names.
void RegisterFrameworkBootTypes(engine::TypeRegistry& registry);

}  // namespace framework
