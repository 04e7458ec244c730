#pragma once
// The car-rental shop's scene-wide side that the hunter's movement and aiming depend on:
// whether its panel is open. The panel itself comes with the car-rental shop.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class RentalShop : public engine::Component {
public:
    /// The scene's car-rental shop; searched for again when none is held or the held one was
    /// destroyed (none when the scene has no such shop).
    static RentalShop* Instance();

    /// True while the shop's panel is open.
    bool IsInShop() const { return _isInShop; }

private:
    static engine::Ref<RentalShop> _instance;

    bool _isInShop = false;
};

}  // namespace game
