#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Asset.h"
#include "game/hunting/RifleType.h"

namespace game {

/// One weapon's stats; its name is also the preference key of its ownership.
class RifleProperties : public engine::Asset {
public:
    static void Reflect(auto& type) {
        type.Field("_price", &RifleProperties::_price)
            .Field("_rifleType", &RifleProperties::_rifleType)
            .Field("_fireRange", &RifleProperties::_fireRange)
            .Field("_damagePoints", &RifleProperties::_damagePoints)
            .Field("_aimingTime", &RifleProperties::_aimingTime)
            .Field("_rifleName", &RifleProperties::_rifleName);
    }

    int32_t Price() const { return _price; }
    game::RifleType RifleType() const { return _rifleType; }
    /// Radius of the target search and of the range circle.
    float FireRange() const { return _fireRange; }
    float DamagePoints() const { return _damagePoints; }
    /// Seconds of aiming before each shot.
    float AimingTime() const { return _aimingTime; }
    const std::string& RifleName() const { return _rifleName; }

private:
    int32_t _price = 0;
    game::RifleType _rifleType = game::RifleType::Default;
    float _fireRange = 0.f;
    float _damagePoints = 0.f;
    float _aimingTime = 0.f;
    std::string _rifleName;
};

}  // namespace game
