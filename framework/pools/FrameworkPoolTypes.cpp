/*
 * Adds the pool components to the given registry under fixed short names, so that a lookup by one
 * of those strings finds the type.
 */
#include "framework/pools/FrameworkPoolTypes.h"

#include "engine/core/Reflection.h"
#include "framework/pools/Pool.h"
#include "framework/pools/PoolableElement.h"
#include "framework/pools/PoolsManager.h"

namespace framework {

void RegisterFrameworkPoolTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<Pool>("Pool");
    registry.RegisterComponent<PoolableElement>("PoolableElement");
    registry.RegisterComponent<PoolsManager>("PoolsManager");
}

}  // namespace framework
