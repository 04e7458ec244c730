#include "app/Registration.h"

#include "engine/core/Reflection.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "framework/data/FrameworkDataTypes.h"

namespace app {
void RegisterAllTypes() {
    // Each library's registration, bottom layer first (the engine modules register none).
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    framework::RegisterFrameworkCoreTypes(registry);
    framework::RegisterFrameworkDataTypes(registry);
}

}  // namespace app
