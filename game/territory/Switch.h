#pragma once
// An on/off switch for settings panels, on a touch-catching element whose first child is the
// sliding handle. A click flips it: the handle slides between its scene position (off) and the
// mirrored one (on) while the background changes colour, both on real time so that a paused
// game still animates its settings; then SwitchOn or SwitchOff is raised. Setup puts it into a
// state at once and raises nothing.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneEvent.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace game {

class Switch : public engine::Component, public engine::PointerHandler {
public:
    static void Reflect(auto& type) {
        type.Field("_offColor", &Switch::_offColor)
            .Field("_onColor", &Switch::_onColor)
            .Field("_animDuration", &Switch::_animDuration)
            .Field("SwitchOn", &Switch::SwitchOn)
            .Field("SwitchOff", &Switch::SwitchOff)
            .Method("Setup", &Switch::Setup);
    }

    bool IsOn() const { return _isOn; }
    /// The handle's x when off (its x in the scene); on is the mirrored -x.
    float OffX() const { return _xPos; }
    /// The handle's rectangle; none when the element has no child rectangle.
    engine::RectTransform* Handle() const { return _handle.Get(); }

    /// Puts the switch into a state at once: no animation, no event.
    void Setup(bool isOn);

    void Awake() override;
    void OnDisable() override;
    /// The release of a press that began on the element flips the switch.
    void OnPointerUp(const engine::PointerEvent&) override;

    /// Raised when a click turns the switch on; what it changes is the scene's wiring.
    engine::SceneEvent<> SwitchOn;
    /// Raised when a click turns the switch off.
    engine::SceneEvent<> SwitchOff;

private:
    /// Ends both running animations where they are.
    void StopTweens();
    float HandleX() const { return _isOn ? -_xPos : _xPos; }
    const engine::Color& BackgroundColor() const { return _isOn ? _onColor : _offColor; }

    engine::Color _offColor{0.f, 0.f, 0.f, 1.f};
    engine::Color _onColor{1.f, 1.f, 1.f, 1.f};
    float _animDuration = 0.15f;
    engine::TweenHandle _handleTweener;
    engine::TweenHandle _bgColorTweener;
    engine::Ref<engine::Image> _bg;
    engine::Ref<engine::RectTransform> _handle;
    float _xPos = 0.f;
    bool _isOn = false;
};

}  // namespace game
