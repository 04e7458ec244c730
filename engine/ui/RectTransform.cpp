/*
 * Computes each answer afresh from ComputeLayout and keeps no rectangle of its own, so a changed
 * anchor or ancestor needs no invalidation here. The queries differ only in what they ask of the
 * resulting layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect RectTransform::Rect() const {
    return Layout().rect;
}

UiLayout RectTransform::Layout() const {
    return ComputeLayout(GetGameObject());
}

glm::vec2 RectTransform::LocalToWindow(glm::vec2 local) const {
    return Layout().ToWindow(local);
}

bool RectTransform::WindowToLocal(glm::vec2 windowPixel, glm::vec2& local) const {
    return Layout().ToLocal(windowPixel, local);
}

bool RectTransform::ContainsWindowPoint(glm::vec2 windowPixel) const {
    const UiLayout layout = Layout();
    glm::vec2 local;
    return layout.ToLocal(windowPixel, local) && layout.rect.Contains(local);
}

glm::vec2 RectTransform::AnchoredPositionAtWindowPoint(glm::vec2 windowPixel) const {
    const Transform* parent = GetTransform().Parent();
    if (!parent) return _anchoredPosition;
    const UiLayout parentLayout = ComputeLayout(parent->GetGameObject());
    glm::vec2 inParent;
    // Keeping the current position on failure lets a caller assign the result unconditionally.
    if (!parentLayout.ToLocal(windowPixel, inParent)) return _anchoredPosition;
    // The anchors' reference point, where an anchored position of zero puts the pivot.
    const glm::vec2 lower = parentLayout.rect.min + _anchorMin * parentLayout.rect.size;
    const glm::vec2 upper = parentLayout.rect.min + _anchorMax * parentLayout.rect.size;
    // With a parent from x -200 to 200, anchors 0.25 and 0.75 and pivot 0.5, the reference is 0,
    // so a point at 30 gives 30.
    return inParent - (lower + (upper - lower) * _pivot);
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    // The walk goes on to the root, so the outermost canvas replaces any nested one found earlier.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace engine
