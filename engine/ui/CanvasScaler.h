#pragma once
// How many window pixels a canvas unit covers: a constant factor (1 maps anchored positions to
// pixels one to one), or a number of canvas units per density-independent unit (dp, from the
// screen's density), so that a button of 48 dp is the same size under a finger on every screen.
#include "engine/core/Component.h"
#include "engine/core/Enum.h"

namespace engine {

class Screen;

enum class CanvasScaleMode { ConstantPixelSize, DensityIndependent };

class CanvasScaler final : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_scaleMode", &CanvasScaler::_scaleMode)
            .Field("_scaleFactor", &CanvasScaler::_scaleFactor)
            .Field("_unitsPerDp", &CanvasScaler::_unitsPerDp);
    }

    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    float ConstantScaleFactor() const { return _scaleFactor; }
    void SetConstantScaleFactor(float factor) { _scaleFactor = factor; }
    /// Canvas units per dp in the density-independent mode (3: a canvas 1080 units wide is a
    /// phone 360 dp wide).
    float UnitsPerDp() const { return _unitsPerDp; }
    void SetUnitsPerDp(float units) { _unitsPerDp = units; }

    /// Window pixels per canvas unit on this screen (never zero or negative).
    float ScaleFactorFor(const Screen& screen) const;

private:
    CanvasScaleMode _scaleMode = CanvasScaleMode::ConstantPixelSize;
    float _scaleFactor = 1.f;
    float _unitsPerDp = 1.f;
};

/// Window pixels per canvas unit of a density-independent canvas of `unitsPerDp` (for what is
/// drawn at a canvas's scale without being on one, such as a label held over the 3D scene).
float DensityScale(const Screen& screen, float unitsPerDp);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasScaleMode, "ConstantPixelSize", "DensityIndependent");
