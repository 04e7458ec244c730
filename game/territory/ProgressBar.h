#pragma once
// A bar filled by an image's fill amount. Its value stays within 0..1 and is animated to with
// a fill tween; a newer value ends the running tween where it is. The Up and Down arrow keys
// step it by 0.1 (a keyboard test aid; no such key arrives on a phone).
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"

namespace game {

class ProgressBar : public engine::Component {
public:
    static void Reflect(auto& type) {
        type.Field("_fillImage", &ProgressBar::_fillImage).Field("_value", &ProgressBar::_value);
    }

    float Value() const { return _value; }
    /// SetValue(value, 0) with the facility's default ease: the bar shows the value at once.
    void SetValue(float value) { SetValue(value, 0.f); }
    /// Ends the running fill tween where it is, stores the value clamped to 0..1 and animates
    /// the fill to it over `duration` (with `ease`, else the facility's default); returns the tween.
    engine::TweenHandle SetValue(float value, float duration,
                                 std::optional<engine::Ease> ease = std::nullopt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Ref<engine::Image> _fillImage;
    float _value = 0.f;
    engine::TweenHandle _setValueTween;
};

}  // namespace game
