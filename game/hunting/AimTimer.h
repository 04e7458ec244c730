#pragma once
// The on-screen countdown over the target: a count from 0 to 100, a filling ring and a
// wandering crosshair, kept over the target's head every frame, inside the screen's safe area and
// below the HUD's band at its top. Lives on a canvas sized in dp like the rest of the UI, with the
// holder anchored at the bottom-left corner.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AimTimer : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_timeText", &AimTimer::_timeText)
            .Field("_fill", &AimTimer::_fill)
            .Field("_timer", &AimTimer::_timer)
            .Field("_crossHair", &AimTimer::_crossHair)
            .Field("_holder", &AimTimer::_holder)
            .Field("_bg", &AimTimer::_bg)
            .Field("_topClearance", &AimTimer::_topClearance);
    }

    /// True while no countdown runs.
    bool Disabled() const { return _disabled; }
    /// Length of the running countdown, seconds.
    float Duration() const { return _time; }
    /// The ring's fill: the share of the countdown that has run.
    float Progress() const;
    /// Shows the widget and counts `time` seconds over `target`.
    void EnableTimer(float time, engine::Transform* target);
    /// Hides the widget and resets it.
    void DisableTimer();
    /// Text "0", empty fill, holder back at its first place, no target.
    void ResetTimer();
    /// Sends the crosshair to a random point within the background and back over the countdown.
    void CrossHairAnim();

    void Start() override;

private:
    engine::Routine Timer();

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Text> _timeText;
    engine::Ref<engine::Image> _fill;
    engine::Ref<engine::RectTransform> _timer;
    engine::Ref<engine::RectTransform> _crossHair;
    engine::Ref<engine::RectTransform> _holder;
    engine::Ref<engine::RectTransform> _bg;
    engine::Ref<engine::Transform> _target;
    bool _disabled = true;
    float _time = 0.f;
    glm::vec3 _initPos{0.f};
    glm::vec2 _startCrossHairPos{0.f};
    // Canvas units below the safe area's top edge kept for the HUD's counters and buttons.
    float _topClearance = 0.f;
};

}  // namespace game
