#include "game/hunting/HuntingTypes.h"

#include "engine/core/Reflection.h"

namespace game {

void RegisterHuntingTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
