/*
 * Enters the JSON manager and both JSON clients in a type registry, where each can then be found
 * by the exact string given here.
 */
#include "framework/json/FrameworkJsonTypes.h"

#include "engine/core/Reflection.h"
#include "framework/json/JsonClients.h"
#include "framework/json/JsonManager.h"

namespace framework {

void RegisterFrameworkJsonTypes(engine::TypeRegistry& registry) {
    registry.RegisterComponent<JsonManager>("JsonManager");
    registry.RegisterComponent<ExtendedJsonClient>("ExtendedJsonClient");
    registry.RegisterComponent<EngineJsonClient>("EngineJsonClient");
}

}  // namespace framework
