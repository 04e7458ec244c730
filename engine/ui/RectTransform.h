#pragma once
// The rectangle of a UI element within its parent's: anchors (fractions of the parent's
// rectangle), a pivot (a fraction of its own), the pivot's offset from the anchors and the size
// beyond the anchors' span. The parent is the nearest ancestor's rectangle, the canvas for a
// top-level element. The object's transform adds its local rotation and scale about the pivot;
// its local position is not used by the UI. An element that keeps to the safe area anchors
// within the part of its parent's rectangle that no notch, rounded corner or status bar covers.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Finite.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_anchorMin", &RectTransform::_anchorMin)
            .Field("_anchorMax", &RectTransform::_anchorMax)
            .Field("_pivot", &RectTransform::_pivot)
            .Field("_anchoredPosition", &RectTransform::_anchoredPosition)
            .Field("_sizeDelta", &RectTransform::_sizeDelta)
            .Field("_safeArea", &RectTransform::_safeArea);
    }

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 v) { _anchorMin = v; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 v) { _anchorMax = v; }
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 v) { _pivot = v; }
    /// The pivot's offset from the anchors' reference point, in canvas units, y up.
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    /// A non-finite position or size is ignored; a far one is pinned at ±kCoordinateLimit.
    void SetAnchoredPosition(glm::vec2 v) {
        if (IsFinite(v)) _anchoredPosition = ClampCoordinates(v);
    }
    /// The size minus the span of the anchors; the plain size when both anchors coincide.
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 v) {
        if (IsFinite(v)) _sizeDelta = ClampCoordinates(v);
    }

    /// Anchors within the parent's rectangle less the screen's safe-area insets (meant for an
    /// element whose parent covers the window: the canvas, or a layer stretched over it).
    bool KeepsToSafeArea() const { return _safeArea; }
    void SetKeepsToSafeArea(bool keeps) { _safeArea = keeps; }

    /// The rectangle in its own space (canvas units, y up, origin at the pivot).
    UiRect Rect() const;
    UiLayout Layout() const;
    glm::vec2 LocalToWindow(glm::vec2 local) const;
    /// The point of this rectangle's space under a window pixel; false when the element is
    /// collapsed to nothing (a zero scale).
    bool WindowToLocal(glm::vec2 windowPixel, glm::vec2& local) const;
    bool ContainsWindowPoint(glm::vec2 windowPixel) const;
    /// The anchored position that puts this element's pivot on a window pixel: combined with a
    /// camera's world-to-window conversion, places the element over a point of the 3D world.
    glm::vec2 AnchoredPositionAtWindowPoint(glm::vec2 windowPixel) const;
    /// The topmost canvas above this element; null when it is on none.
    Canvas* RootCanvas() const;

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.f};
    glm::vec2 _sizeDelta{100.f};
    bool _safeArea = false;
};

}  // namespace engine
