#pragma once
namespace engine {
class TypeRegistry;
}

namespace framework {

/// Registers the boot, settings, JSON, scene, time, touch input, reachability and haptics types by
/// their short names.
void RegisterFrameworkCoreTypes(engine::TypeRegistry& registry);

}  // namespace framework
