#include "engine/ui/UiLayout.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

glm::vec2 UiLayout::ToWindow(glm::vec2 local) const {
    const glm::vec3 p = toWindow * glm::vec3(local, 1.f);
    return {p.x, p.y};
}

bool UiLayout::ToLocal(glm::vec2 windowPixel, glm::vec2& local) const {
    const float det = glm::determinant(toWindow);
    if (std::abs(det) < 1e-12f) return false;
    const glm::vec3 p = glm::inverse(toWindow) * glm::vec3(windowPixel, 1.f);
    local = {p.x, p.y};
    return true;
}

bool UiLayout::IsUnscaled() const {
    constexpr float kEpsilon = 1e-4f;
    return std::abs(toWindow[0][0] - canvasScale) < kEpsilon &&
           std::abs(toWindow[1][1] + canvasScale) < kEpsilon && std::abs(toWindow[0][1]) < kEpsilon &&
           std::abs(toWindow[1][0]) < kEpsilon;
}

UiLayout UiLayout::ForCanvas(glm::vec2 windowSize, float scaleFactor, const ScreenInsets& safeInsets) {
    UiLayout layout;
    layout.canvasScale = scaleFactor;
    layout.safeInsets = safeInsets;
    layout.rect.size = windowSize / scaleFactor;
    layout.rect.min = -layout.rect.size * 0.5f;
    // The canvas's space has its origin at the window centre with y up.
    layout.toWindow = glm::mat3(1.f);
    layout.toWindow[0][0] = scaleFactor;
    layout.toWindow[1][1] = -scaleFactor;
    layout.toWindow[2] = glm::vec3(windowSize * 0.5f, 1.f);
    return layout;
}

UiLayout UiLayout::Child(const RectTransform* rect, const Transform& transform) const {
    const glm::vec2 anchorMin = rect ? rect->AnchorMin() : glm::vec2(0.f);
    const glm::vec2 anchorMax = rect ? rect->AnchorMax() : glm::vec2(1.f);
    const glm::vec2 pivot = rect ? rect->Pivot() : glm::vec2(0.5f);
    const glm::vec2 anchored = rect ? rect->AnchoredPosition() : glm::vec2(0.f);
    const glm::vec2 sizeDelta = rect ? rect->SizeDelta() : glm::vec2(0.f);

    // The safe part of the parent: the insets are window pixels, the parent's space is canvas
    // units with y up (so the top inset trims the maximum).
    UiRect span = this->rect;
    if (rect && rect->KeepsToSafeArea()) {
        const float unit = canvasScale > 0.f ? 1.f / canvasScale : 1.f;
        const glm::vec2 low{safeInsets.left * unit, safeInsets.bottom * unit};
        const glm::vec2 high{safeInsets.right * unit, safeInsets.top * unit};
        span.min += low;
        span.size = glm::max(span.size - low - high, glm::vec2(0.f));
    }
    const glm::vec2 lower = span.min + anchorMin * span.size;
    const glm::vec2 upper = span.min + anchorMax * span.size;
    const glm::vec2 size = (upper - lower) + sizeDelta;
    const glm::vec2 pivotAt = lower + (upper - lower) * pivot + anchored;

    // The element's plane is turned by its rotation seen along z, then scaled about the pivot.
    const glm::mat3 rotation = glm::mat3_cast(transform.LocalRotation());
    const glm::vec3 scale = transform.LocalScale();
    glm::mat3 local(1.f);
    local[0] = glm::vec3(rotation[0][0] * scale.x, rotation[0][1] * scale.x, 0.f);
    local[1] = glm::vec3(rotation[1][0] * scale.y, rotation[1][1] * scale.y, 0.f);
    local[2] = glm::vec3(pivotAt, 1.f);

    UiLayout child;
    child.canvasScale = canvasScale;
    child.safeInsets = safeInsets;
    child.rect.size = size;
    child.rect.min = -pivot * size;
    child.toWindow = toWindow * local;
    return child;
}

namespace {

/// The layout of `t`, which is `top` (laid out as `topLayout`) or a descendant of it. Walks up
/// by recursion rather than into a list, so that a layout asked for every frame allocates nothing.
UiLayout LayoutBelow(const Transform& t, const Transform& top, const UiLayout& topLayout) {
    if (&t == &top) return topLayout;
    return LayoutBelow(*t.Parent(), top, topLayout).Child(t.GetGameObject().GetComponent<RectTransform>(), t);
}

}  // namespace

UiLayout ComputeLayout(const GameObject& object) {
    // The topmost canvas lays everything below it out; nested canvases are plain containers.
    // Without a canvas the root is the top.
    const Transform* top = nullptr;
    const Canvas* canvas = nullptr;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (const Canvas* c = t->GetGameObject().GetComponent<Canvas>()) {
            canvas = c;
            top = t;
        } else if (!canvas && !t->Parent()) {
            top = t;
        }
    }
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    const Screen& screen = object.GetWorld().GetScreen();
    return LayoutBelow(object.GetTransform(), *top,
                       UiLayout::ForCanvas(screen.Size(), scale, screen.SafeAreaInsets()));
}

}  // namespace engine
