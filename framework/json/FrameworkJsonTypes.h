#pragma once
namespace engine {
class TypeRegistry;
}

namespace framework {

/// Registers the JSON manager and the JSON back ends by their short names.
void RegisterFrameworkJsonTypes(engine::TypeRegistry& registry);

}  // namespace framework
