#pragma once
// A clickable element: raises OnClick when a press that began on it is released over it,
// while it and every enclosing group are interactable. Tints its target graphic (its own
// object's, unless another is named) by state: normal, pressed, disabled.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    static void Reflect(auto& type) {
        type.Field("_interactable", &Button::_interactable)
            .Field("_targetGraphic", &Button::_targetGraphic)
            .Field("_normalColor", &Button::_normalColor)
            .Field("_pressedColor", &Button::_pressedColor)
            .Field("_disabledColor", &Button::_disabledColor);
    }

    /// Click listeners, called in the order added.
    Event<>& OnClick() { return _onClick; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Its own flag, and no enclosing group that forbids interaction.
    bool IsInteractable() const;
    /// Clicks it as a tap on it would (nothing while it is not interactable): for keys that
    /// press a panel's buttons.
    void Click();
    /// Held down by the pointer since a press on it.
    bool IsPressed() const { return _pressed; }
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }

    void Awake() override;
    void OnDisable() override;
    /// Keeps the tint in step with enclosing groups, which change without telling the button.
    void LateUpdate() override;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

private:
    void RefreshTint();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    Color _normalColor{1.f, 1.f, 1.f, 1.f};
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Event<> _onClick;
    bool _pressed = false;
};

}  // namespace engine
