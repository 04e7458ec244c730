#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Asset.h"

namespace game {

/// One car of the rental shop; its name is also the preference key of its ownership.
class CarProps : public engine::Asset {
public:
    static void Reflect(auto& type) {
        type.Field("_speed", &CarProps::_speed)
            .Field("_carName", &CarProps::_carName)
            .Field("_price", &CarProps::_price);
    }

    /// Speed rating, shown as the card's fill bars.
    float Speed() const { return _speed; }
    const std::string& CarName() const { return _carName; }
    /// Price in money.
    int32_t Price() const { return _price; }

private:
    float _speed = 1.f;
    std::string _carName;
    int32_t _price = 0;
};

}  // namespace game
