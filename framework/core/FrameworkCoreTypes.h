#pragma once
namespace engine {
class TypeRegistry;
}

namespace framework {

/// Registers the settings, time, touch input, helper and reachability types by their short names.
void RegisterFrameworkCoreTypes(engine::TypeRegistry& registry);

}  // namespace framework
