#include "app/Registration.h"

#include "app/DemoLogger.h"
#include "app/Spinner.h"
#include "engine/core/Reflection.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "framework/data/FrameworkDataTypes.h"

namespace app {
namespace {

void RegisterAppTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<Spinner>("Spinner");
    registry.RegisterComponent<DemoLogger>("DemoLogger");
}

}  // namespace

void RegisterAllTypes() {
    // Each library's registration, bottom layer first (the engine modules register none).
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    framework::RegisterFrameworkCoreTypes(registry);
    framework::RegisterFrameworkDataTypes(registry);
    RegisterAppTypes(registry);
}

}  // namespace app
