#pragma once
#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/core/Enum.h"

namespace game {

/// The species; it labels the record, no rule depends on it.
enum class AnimalType : int32_t {
    Chicken = 0,
    Goose = 1,
    Bunny = 2,
    Goat = 3,
    Fox = 4,
    Wolf = 5,
    Deer = 6,
    Boar = 7
};

/// One species' health, speeds and meat yield.
class AnimalProperties : public engine::Asset {
public:
    static void Reflect(auto& type) {
        type.Field("_health", &AnimalProperties::_health)
            .Field("_animalType", &AnimalProperties::_animalType)
            .Field("_speed", &AnimalProperties::_speed)
            .Field("_maxSpeed", &AnimalProperties::_maxSpeed)
            .Field("_lootPiecesCount", &AnimalProperties::_lootPiecesCount)
            .Field("_lootPointsInOnePiece", &AnimalProperties::_lootPointsInOnePiece);
    }

    /// Health at activation, in damage points.
    float Health() const { return _health; }
    game::AnimalType AnimalType() const { return _animalType; }
    /// Wandering speed, units per second.
    float Speed() const { return _speed; }
    /// Speed once injured.
    float MAXSpeed() const { return _maxSpeed; }
    int32_t LootPiecesCount() const { return _lootPiecesCount; }
    int32_t LootPointsInOnePiece() const { return _lootPointsInOnePiece; }
    /// The editor's limits, in its order: health at least 0, both speeds at least 1, points per
    /// piece below 0 become 1 (0 stays 0). A NaN health or speed takes the limit too.
    void OnLoaded() override {
        if (!(_health >= 0.f)) _health = 0.f;
        if (!(_speed >= 1.f)) _speed = 1.f;
        if (!(_maxSpeed >= 1.f)) _maxSpeed = 1.f;
        if (_lootPointsInOnePiece < 0) _lootPointsInOnePiece = 1;
    }

    /// Pieces × points per piece (32-bit product).
    int32_t TotalMeatPoints() const {
        return static_cast<int32_t>(static_cast<uint32_t>(_lootPiecesCount) *
                                    static_cast<uint32_t>(_lootPointsInOnePiece));
    }

private:
    float _health = 0.f;
    game::AnimalType _animalType = game::AnimalType::Chicken;
    float _speed = 1.f;
    float _maxSpeed = 1.f;
    int32_t _lootPiecesCount = 0;
    int32_t _lootPointsInOnePiece = 0;
};

}  // namespace game

ENGINE_ENUM_NAMES(game::AnimalType, "Chicken", "Goose", "Bunny", "Goat", "Fox", "Wolf", "Deer", "Boar");
