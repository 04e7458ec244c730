#pragma once
// The sun: light travelling along its object's forward axis, with an ambient term for the
// shaded sides and a shadow map over the main camera's view. The renderer uses the first
// enabled light on an active object.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class DirectionalLight : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_color", &DirectionalLight::_color)
            .Field("_intensity", &DirectionalLight::_intensity)
            .Field("_ambientColor", &DirectionalLight::_ambientColor)
            .Field("_shadows", &DirectionalLight::_shadows)
            .Field("_shadowStrength", &DirectionalLight::_shadowStrength)
            .Field("_shadowDistance", &DirectionalLight::_shadowDistance)
            .Field("_shadowResolution", &DirectionalLight::_shadowResolution);
    }

    /// The first enabled light on an active object, or null.
    static DirectionalLight* Find(World& world);

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    const Color& AmbientColor() const { return _ambientColor; }
    void SetAmbientColor(const Color& color) { _ambientColor = color; }
    bool Shadows() const { return _shadows; }
    void SetShadows(bool enabled) { _shadows = enabled; }
    /// 0: shadows invisible, 1: shadowed surfaces get ambient light only.
    float ShadowStrength() const { return _shadowStrength; }
    /// How far from the camera shadows are drawn.
    float ShadowDistance() const { return _shadowDistance; }
    /// Shadow map size in texels (square), clamped by the renderer to 256..4096.
    int ShadowResolution() const { return _shadowResolution; }

private:
    Color _color{1.f, 0.96f, 0.88f, 1.f};
    float _intensity = 1.f;
    Color _ambientColor{0.42f, 0.46f, 0.52f, 1.f};
    bool _shadows = true;
    float _shadowStrength = 0.7f;
    float _shadowDistance = 60.f;
    int _shadowResolution = 2048;
};

}  // namespace engine
