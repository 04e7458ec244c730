#pragma once
namespace engine {
class TypeRegistry;
}

namespace game {

/// Registers the area, purchase-zone, spawner, butcher, HUD and shop types by their short names.
void RegisterTerritoryTypes(engine::TypeRegistry& registry);

}  // namespace game
