#pragma once
namespace engine {
class TypeRegistry;
}

namespace framework {

/// Registers Pool, PoolableElement and PoolsManager by their short names.
void RegisterFrameworkPoolTypes(engine::TypeRegistry& registry);

}  // namespace framework
