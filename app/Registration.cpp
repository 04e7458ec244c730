#include "app/Registration.h"

#include "engine/core/Reflection.h"
#include "framework/core/FrameworkCoreTypes.h"
#include "framework/data/FrameworkDataTypes.h"
#include "game/hunting/HuntingTypes.h"
#include "game/territory/TerritoryTypes.h"

namespace app {
void RegisterAllTypes() {
    // Each library's registration, bottom layer first (the engine modules register none).
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    framework::RegisterFrameworkCoreTypes(registry);
    framework::RegisterFrameworkDataTypes(registry);
    game::RegisterHuntingTypes(registry);
    game::RegisterTerritoryTypes(registry);
}

}  // namespace app
