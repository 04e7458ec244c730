#pragma once
// The game's object layers, for collision queries by mask.
namespace game {

namespace Layers {
constexpr int Default = 0;
constexpr int Player = 8;
constexpr int Animal = 9;
constexpr int Obstacle = 10;
constexpr int Trigger = 11;
constexpr int Ground = 12;
constexpr int Loot = 13;

constexpr int Mask(int layer) {
    return 1 << layer;
}
}  // namespace Layers

}  // namespace game
