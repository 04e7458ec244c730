/*
 * Turns a touch, a script-held joystick or the direction keys into one pair of axes, all through
 * SetDeflection. A press sets _touched, which shuts out the held input until Release clears it.
 * The press places the background first, and drags are then measured in that background's layout.
 */
#include "engine/ui/FloatingJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// tan(67.5°): beyond this ratio the stick points within 22.5° of the other axis.
constexpr float kSnapRatio = 2.41421356f;

// The sign of `along`, or 0 when the other axis dominates: for a stick at (0.3, 0.9), x reads 0
// because 0.9 exceeds 0.3 × 2.414 = 0.72, while y reads 1.
float Snap(float along, float across) {
    if (along == 0.f || std::abs(across) > std::abs(along) * kSnapRatio) return 0.f;
    return along > 0.f ? 1.f : -1.f;
}

/// Within the unit disk, direction kept; scaled by its largest axis first so that a drag far
/// off screen cannot overflow the length. Non-finite input is no deflection.
glm::vec2 WithinUnitDisk(glm::vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return glm::vec2(0.f);
    const float largest = std::max(std::abs(v.x), std::abs(v.y));
    // (3, 4) becomes (0.75, 1), of length 1.25, and then (0.6, 0.8).
    if (largest > 1.f) v /= largest;
    const float length = glm::length(v);
    return length > 1.f ? v / length : v;
}

}  // namespace

void FloatingJoystick::Start() {
    if (!_background)
        Log::Warning("FloatingJoystick \"" + GetGameObject().Name() +
                     "\" has no background: its axes stay 0");
}

void FloatingJoystick::OnEnable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->Register(*this);
}

void FloatingJoystick::OnDisable() {
    // Without this, a stick disabled in mid-drag would keep _touched and ignore keys and script
    // afterwards. The background stays as it is until ApplyHeldInput next runs.
    Release();
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->Unregister(*this);
}

void FloatingJoystick::ApplyHeldInput(const Input& input) {
    ShowBackground(_touched);
    if (_touched) return;
    const glm::vec2 axes = input.HeldJoystick() ? *input.HeldJoystick() : input.KeyboardAxes();
    // A script holding the stick at zero still counts as a press; keys count only when they give a
    // direction.
    _pressed = input.HeldJoystick().has_value() || axes != glm::vec2(0.f);
    SetDeflection(glm::clamp(axes, glm::vec2(-1.f), glm::vec2(1.f)));
}

void FloatingJoystick::OnPointerDown(const PointerEvent& event) {
    // A refused press leaves _touched false, so the drags that follow it are ignored too.
    if (!CanvasGroup::AllowsInteraction(GetGameObject())) return;
    _touched = true;
    _pressed = true;
    if (RectTransform* background = _background.Get()) {
        background->SetAnchoredPosition(
            KeptInsideArea(*background, background->AnchoredPositionAtWindowPoint(event.position)));
        ShowBackground(true);
    }
    // Must come after the background has moved, since the drag reads its layout.
    OnPointerDrag(event);
}

glm::vec2 FloatingJoystick::KeptInsideArea(const RectTransform& background, glm::vec2 anchored) const {
    // Only a background placed by a single anchor point in this area has a fixed size to keep in.
    const Transform* parent = background.GetTransform().Parent();
    if (!parent || &parent->GetGameObject() != &GetGameObject() ||
        background.AnchorMin() != background.AnchorMax())
        return anchored;
    const UiRect area = ComputeLayout(GetGameObject()).rect;
    const glm::vec2 reference = area.min + background.AnchorMin() * area.size;
    const glm::vec2 size = background.SizeDelta();
    // Limits for the pivot, relative to the anchor point: in an area from -100 to 100 with a
    // centred anchor and pivot, a background 60 wide may sit from -70 to 70.
    const glm::vec2 low = area.min + background.Pivot() * size - reference;
    const glm::vec2 high = area.Max() - (glm::vec2(1.f) - background.Pivot()) * size - reference;
    // An axis on which the background is larger than the area has low above high, which std::clamp
    // does not allow, so it is left alone.
    for (int axis = 0; axis < 2; ++axis)
        if (low[axis] <= high[axis]) anchored[axis] = std::clamp(anchored[axis], low[axis], high[axis]);
    return anchored;
}

void FloatingJoystick::OnPointerDrag(const PointerEvent& event) {
    if (!_touched) return;
    RectTransform* background = _background.Get();
    if (!background) return;
    const UiLayout layout = background->Layout();
    glm::vec2 local;
    if (!layout.ToLocal(event.position, local)) return;
    glm::vec2 pressed;
    if (!layout.ToLocal(event.pressPosition, pressed)) return;
    // A background 200 wide with a handle range of 0.5 gives a reach of 50, so a drag of 25 reads
    // 0.5.
    const glm::vec2 reach = layout.rect.size * 0.5f * _handleRange;
    if (reach.x <= 0.f || reach.y <= 0.f) return;
    // Measured from where the finger came down, which is the ring's centre unless the ring was
    // moved in from an edge.
    SetDeflection((local - pressed) / reach);
    // The handle follows the finger without snapping or dead zone; those affect only the axes.
    if (RectTransform* handle = _handle.Get())
        handle->SetAnchoredPosition(WithinUnitDisk((local - pressed) / reach) * reach);
}

void FloatingJoystick::OnPointerUp(const PointerEvent&) {
    Release();
    ShowBackground(false);
}

void FloatingJoystick::SetDeflection(glm::vec2 deflection) {
    deflection = WithinUnitDisk(deflection);
    const float length = glm::length(deflection);
    // The dead zone cuts off without rescaling: at 0.25, a deflection of 0.24 reads 0 and one of
    // 0.3 stays 0.3.
    if (length < _deadZone || length == 0.f) deflection = glm::vec2(0.f);
    // Both axes snap from the same unsnapped deflection, so neither result affects the other.
    _axes.x = _snapX ? Snap(deflection.x, deflection.y) : deflection.x;
    _axes.y = _snapY ? Snap(deflection.y, deflection.x) : deflection.y;
}

void FloatingJoystick::Release() {
    _touched = false;
    _pressed = false;
    _axes = glm::vec2(0.f);
    if (RectTransform* handle = _handle.Get()) handle->SetAnchoredPosition(glm::vec2(0.f));
}

void FloatingJoystick::ShowBackground(bool shown) {
    RectTransform* background = _background.Get();
    // A background on the joystick's own object is never toggled, as hiding it would deactivate
    // the joystick itself.
    if (!background || &background->GetGameObject() == &GetGameObject()) return;
    if (background->GetGameObject().ActiveSelf() != shown) background->GetGameObject().SetActive(shown);
}

}  // namespace engine
