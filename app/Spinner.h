#pragma once
// Demo component: turns its object about its own up axis.
#include "engine/core/Component.h"

namespace app {

class Spinner : public engine::Component {
public:
    static void Reflect(auto& type) { type.Field("_degreesPerSecond", &Spinner::_degreesPerSecond); }

    void Update() override;
    /// Degrees turned since the spinner started, unwrapped.
    float TurnedDegrees() const { return _turnedDegrees; }

private:
    float _degreesPerSecond = 90.f;
    float _turnedDegrees = 0.f;
};

}  // namespace app
