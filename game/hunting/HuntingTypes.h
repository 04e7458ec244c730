#pragma once
namespace engine {
class TypeRegistry;
}

namespace game {

/// Registers the hunter, camera, aiming, animal, loot and rifle-shop types by their short names.
void RegisterHuntingTypes(engine::TypeRegistry& registry);

}  // namespace game
