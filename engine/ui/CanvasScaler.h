#pragma once
// How many window pixels a canvas unit covers: a constant factor (1 maps anchored positions to
// pixels one to one), or a reference resolution scaled to the window by matching its width, its
// height or a blend of the two.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_scaleMode", &CanvasScaler::_scaleMode)
            .Field("_scaleFactor", &CanvasScaler::_scaleFactor)
            .Field("_referenceResolution", &CanvasScaler::_referenceResolution)
            .Field("_matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight);
    }

    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    float ConstantScaleFactor() const { return _scaleFactor; }
    void SetConstantScaleFactor(float factor) { _scaleFactor = factor; }
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution) { _referenceResolution = resolution; }
    /// 0 matches the width, 1 the height; between, the scales blend geometrically.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }

    /// Window pixels per canvas unit for a window of this size (never zero or negative).
    float ScaleFactorFor(glm::vec2 windowSize) const;

private:
    CanvasScaleMode _scaleMode = CanvasScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.f;
    glm::vec2 _referenceResolution{1080.f, 1920.f};
    float _matchWidthOrHeight = 0.f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
