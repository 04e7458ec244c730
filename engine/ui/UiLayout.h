#pragma once
// Where a UI element is: its rectangle in its own space and the mapping from that space to
// window pixels. An element's space is in canvas units with y up and its origin at the
// element's pivot; window pixels have their origin at the top-left with y down.
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Screen.h"

namespace engine {

class GameObject;
class RectTransform;
class Transform;

struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};

    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    float Width() const { return size.x; }
    float Height() const { return size.y; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

struct UiLayout {
    UiRect rect;
    glm::mat3 toWindow{1.f};
    /// Window pixels per canvas unit of the canvas the element is on.
    float canvasScale = 1.f;
    /// The screen's safe-area insets in window pixels (the same for every element of a canvas).
    ScreenInsets safeInsets;

    glm::vec2 ToWindow(glm::vec2 local) const;
    /// The point of the element's space under a window pixel; false when the element is
    /// collapsed (a zero scale) and no point maps there.
    bool ToLocal(glm::vec2 windowPixel, glm::vec2& local) const;
    /// True when the element is drawn axis-aligned at exactly the canvas scale (pixel snapping is safe).
    bool IsUnscaled() const;

    /// A root canvas filling a window of `windowSize` pixels, `scaleFactor` pixels per unit.
    static UiLayout ForCanvas(glm::vec2 windowSize, float scaleFactor, const ScreenInsets& safeInsets = {});
    /// A child laid out inside this one by its rect transform (none: it fills this rectangle)
    /// and turned and scaled by its transform's local rotation and scale about its pivot.
    UiLayout Child(const RectTransform* rect, const Transform& transform) const;
};

/// The layout of any object under a canvas this frame, from the topmost canvas above it (or,
/// with none, from its root object as a canvas of scale 1 filling the window).
UiLayout ComputeLayout(const GameObject& object);

}  // namespace engine
