#pragma once
// A slow spinner for decorations and pickups: starts at a random yaw below 90 degrees, so that
// neighbours do not turn in step, then turns about its own up axis at a steady rate.
#include "engine/core/Component.h"

namespace game {

class Rotation : public engine::Component {
public:
    static void Reflect(auto& type) { type.Field("_rotSpeed", &Rotation::_rotSpeed); }

    float RotSpeed() const { return _rotSpeed; }

    void Start() override;
    void Update() override;

private:
    float _rotSpeed = 25.f;  // degrees per second
};

}  // namespace game
