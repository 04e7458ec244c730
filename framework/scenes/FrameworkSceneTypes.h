#pragma once
namespace engine {
class TypeRegistry;
}

namespace framework {

/// Registers the scene manager, the loading screen and the first-scene condition by their short names.
void RegisterFrameworkSceneTypes(engine::TypeRegistry& registry);

}  // namespace framework
