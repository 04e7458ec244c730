/*
 * Answers a canvas's size and coordinate conversions from a layout computed anew on each call, and
 * keeps the canvas registered with the world's UI system while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    // A disabled scaler counts as none.
    if (!scaler || !scaler->Enabled()) return 1.f;
    return scaler->ScaleFactorFor(GetWorld().GetScreen());
}

glm::vec2 Canvas::Size() const {
    return Layout().rect.size;
}

UiLayout Canvas::Layout() const {
    return ComputeLayout(GetGameObject());
}

bool Canvas::WindowToCanvas(glm::vec2 windowPixel, glm::vec2& canvasPoint) const {
    return Layout().ToLocal(windowPixel, canvasPoint);
}

glm::vec2 Canvas::CanvasToWindow(glm::vec2 canvasPoint) const {
    return Layout().ToWindow(canvasPoint);
}

void Canvas::OnEnable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->Register(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = GetWorld().GetSystem<UiSystem>()) ui->Unregister(*this);
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    // The search starts from the parent's object, so that this canvas cannot find itself.
    return !parent || !parent->GetGameObject().GetComponentInParent<Canvas>();
}

}  // namespace engine
