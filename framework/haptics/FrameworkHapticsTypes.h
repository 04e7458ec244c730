#pragma once
namespace engine {
class TypeRegistry;
}

namespace framework {

/// Registers the haptics manager, its back end and the haptic button by their short names.
void RegisterFrameworkHapticsTypes(engine::TypeRegistry& registry);

}  // namespace framework
