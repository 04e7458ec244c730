#pragma once
// Beside the aiming count, the seconds left until the shot ("1.2s"), so that the widget reads
// as a countdown. Follows the countdown's ring; the count itself is left as it is.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class AimTimer;

class AimSecondsLabel : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_timer", &AimSecondsLabel::_timer).Field("_label", &AimSecondsLabel::_label);
    }

    /// The seconds left of `duration` once `progress` (0..1) of it has run, with one decimal.
    static std::string Format(float duration, float progress);

    void LateUpdate() override;

private:
    engine::Ref<AimTimer> _timer;
    engine::Ref<engine::Text> _label;
};

}  // namespace game
