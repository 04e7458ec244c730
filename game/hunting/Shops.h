#pragma once

namespace game {

/// True while the rifle shop's or the car-rental shop's panel counts as open: the hunter then
/// neither moves nor aims.
bool AnyShopOpen();

}  // namespace game
