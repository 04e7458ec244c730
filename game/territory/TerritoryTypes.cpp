#include "game/territory/TerritoryTypes.h"

#include "engine/core/Reflection.h"

namespace game {

void RegisterTerritoryTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
