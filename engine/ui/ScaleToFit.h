#pragma once
// Scales its element uniformly, about its pivot, so that a box of content (a panel with what
// sticks out of it, such as a close button) fits inside its own unscaled rectangle with a margin
// on every side; never larger than a maximum scale. Put it on a container stretched over the
// canvas (or over the canvas's safe area) that holds the panel: a panel designed for a tall phone then also
// fits a landscape or small window. Applied when enabled and after every frame's per-frame calls, so that it
// follows the window's size.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class ScaleToFit : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_contentSize", &ScaleToFit::_contentSize)
            .Field("_margin", &ScaleToFit::_margin)
            .Field("_maxScale", &ScaleToFit::_maxScale);
    }

    /// The content's size in canvas units, centred on this element's pivot.
    glm::vec2 ContentSize() const { return _contentSize; }
    void SetContentSize(glm::vec2 size) { _contentSize = size; }
    /// Canvas units kept free between the content and each edge of the rectangle.
    float Margin() const { return _margin; }
    void SetMargin(float margin) { _margin = margin; }
    float MaxScale() const { return _maxScale; }
    void SetMaxScale(float scale) { _maxScale = scale; }

    /// The scale that fits the content in a rectangle of `roomSize` canvas units.
    float FitScale(glm::vec2 roomSize) const;
    /// Sets the scale for its current rectangle.
    void Apply();

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    glm::vec2 _contentSize{1000.f};
    float _margin = 24.f;
    float _maxScale = 1.f;
};

}  // namespace engine
