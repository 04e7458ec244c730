#pragma once
// Asks for a haptic pulse whenever the button on its object is clicked.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "framework/core/TapticClient.h"

namespace engine {
class Button;
}

namespace framework {

class TapticButton final : public engine::Component {
public:
    static void Reflect(auto& type) { type.Field("_tapticType", &TapticButton::_tapticType); }

    TapticType GetTapticType() const { return _tapticType; }
    void SetTapticType(TapticType tapticType) { _tapticType = tapticType; }

    /// Listens to the button on this object.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    TapticType _tapticType = TapticType::Selection;
    engine::Ref<engine::Button> _button;
    engine::Event<>::HandlerId _clickHandler = 0;
};

}  // namespace framework
