#pragma once
namespace engine {
class TypeRegistry;
}

namespace framework {

/// Registers the boot, settings, JSON, scene and time types by their short names.
void RegisterFrameworkCoreTypes(engine::TypeRegistry& registry);

}  // namespace framework
