#pragma once
// A UI image: a sprite tinted by the colour, or a plain colour. A fill method draws only part
// of it by the fill amount (kept within 0..1): a horizontal or vertical strip, or a radial
// wedge swept around the centre.
#include <memory>

#include "engine/core/Enum.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    static void Reflect(auto& type) {
        Graphic::Reflect(type);
        type.Field("_sprite", &Image::_sprite)
            .Field("_preserveAspect", &Image::_preserveAspect)
            .Field("_fillMethod", &Image::_fillMethod)
            .Field("_fillOrigin", &Image::_fillOrigin)
            .Field("_fillClockwise", &Image::_fillClockwise)
            .Field("_fillAmount", &Image::_fillAmount);
    }

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { _sprite = std::move(sprite); }
    /// Fits the sprite inside the rectangle at its own aspect ratio, centred.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    float FillAmount() const { return _fillAmount; }
    /// Kept within 0..1.
    void SetFillAmount(float amount);

    void Awake() override;
    void Draw(UiDrawBuilder& builder, const UiLayout& layout, float groupAlpha) override;

private:
    std::shared_ptr<Sprite> _sprite;
    bool _preserveAspect = false;
    FillMethod _fillMethod = FillMethod::None;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.f;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::FillMethod, "None", "Horizontal", "Vertical", "Radial360");
