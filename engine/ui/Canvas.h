#pragma once
// A screen-space canvas: the root of a UI tree, covering the whole window. Canvases draw after
// the 3D scene, in ascending sorting order (equal orders in hierarchy order); within a canvas,
// in hierarchy order. A canvas inside another canvas is a plain container of the outer one.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Canvas final : public Component {
public:
    static void Reflect(auto& type) { type.Field("_sortingOrder", &Canvas::_sortingOrder); }

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// Window pixels per canvas unit: the canvas scaler's on this object, else 1.
    float ScaleFactor() const;
    /// The canvas's size in canvas units.
    glm::vec2 Size() const;
    /// The canvas's own layout (for a nested canvas, its place inside the outer one).
    UiLayout Layout() const;
    /// Window pixels to the canvas's space (canvas units, y up, origin at the canvas centre);
    /// false when the canvas is collapsed.
    bool WindowToCanvas(glm::vec2 windowPixel, glm::vec2& canvasPoint) const;
    glm::vec2 CanvasToWindow(glm::vec2 canvasPoint) const;
    /// True when no canvas is above this one.
    bool IsRootCanvas() const;

    /// Tell the world's UI system, which keeps the live canvases instead of searching the scene.
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
};

}  // namespace engine
