#pragma once
// The shops on the map, as the hunter's movement and aiming see them: each shop joins when it
// wakes and leaves when its object is destroyed, so that the hunting code needs to know no
// shop's type.
namespace engine {
class World;
}

namespace game {

class IShop;

/// Adds `shop`, which lives in `world`, to the shops AnyShopOpen looks at; a shop already added
/// is not added twice.
void RegisterShop(IShop& shop, const engine::World& world);

/// True while a shop of the game's world (the one the data manager lives in) counts as open: the
/// hunter then neither moves nor aims. False without a data manager.
bool AnyShopOpen();

}  // namespace game
