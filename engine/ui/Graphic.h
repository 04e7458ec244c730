#pragma once
// Base of the UI elements that draw (images and text labels): a colour with alpha, a
// touch-catching flag, and a tint multiplied in at draw time by a button's state.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class UiDrawBuilder;
struct UiLayout;

class Graphic : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget);
    }

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    /// Whether the element catches touches over its rectangle (also when fully transparent).
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool catches) { _raycastTarget = catches; }
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }

    /// Appends this element's triangles for `layout`, its alpha multiplied by the groups' `groupAlpha`.
    virtual void Draw(UiDrawBuilder& builder, const UiLayout& layout, float groupAlpha) = 0;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    /// Colour × tint × group alpha, as vertex colour.
    glm::vec4 DrawColor(float groupAlpha) const;

private:
    Color _color;
    bool _raycastTarget;
    Color _tint;
};

}  // namespace engine
