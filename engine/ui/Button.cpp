/*
 * Turns pointer events into a pressed flag and a click event; the tint is always worked out afresh
 * from the flags and the enclosing groups.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Otherwise a button disabled under a held finger would show as pressed once made interactable
    // again.
    if (!interactable) _pressed = false;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Button::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
    RefreshTint();
}

void Button::OnDisable() {
    _pressed = false;
    RefreshTint();
}

void Button::LateUpdate() {
    RefreshTint();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    _pressed = true;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    _pressed = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::Click() {
    if (!IsInteractable()) return;
    _onClick.Invoke();
}

void Button::RefreshTint() {
    Graphic* target = _targetGraphic.Get();
    if (!target) return;
    // Disabled wins over pressed: a held button whose group stops interaction takes the disabled
    // colour.
    target->SetTint(!IsInteractable() ? _disabledColor : _pressed ? _pressedColor : _normalColor);
}

}  // namespace engine
