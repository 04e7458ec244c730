#pragma once
// A perspective camera. The renderer draws the view of the main camera: the camera on the
// active object tagged "MainCamera". The camera looks along its object's forward (+z), with +x
// to the right and +y up on the screen.
//
// Conversions use the world's screen size (Screen, in pixels):
// - screen points are pixels from the top-left corner, y down (the UI's pixel space), and z is
//   the depth: the distance in front of the camera along its forward axis (negative behind it);
// - viewport points are the same divided by the screen size: (0, 0) top-left, (1, 1)
//   bottom-right, z the depth.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
};

class Camera : public Component {
public:
    static void Reflect(auto& type) {
        type.Field("_fieldOfView", &Camera::_fieldOfView)
            .Field("_nearClipPlane", &Camera::_nearClipPlane)
            .Field("_farClipPlane", &Camera::_farClipPlane)
            .Field("_backgroundColor", &Camera::_backgroundColor)
            .Field("_fog", &Camera::_fog)
            .Field("_fogStart", &Camera::_fogStart)
            .Field("_fogEnd", &Camera::_fogEnd);
    }

    /// The enabled camera on the first active object tagged "MainCamera", or null.
    static Camera* Main(World& world);

    /// Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClipPlane() const { return _nearClipPlane; }
    void SetNearClipPlane(float distance) { _nearClipPlane = distance; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetFarClipPlane(float distance) { _farClipPlane = distance; }
    /// The sky: the colour behind everything, and the colour that fog fades to.
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    /// Linear fog from FogStart to FogEnd (distance from the camera), so that the map's edge
    /// fades into the sky.
    bool Fog() const { return _fog; }
    void SetFog(bool enabled, float start, float end);
    float FogStart() const { return _fogStart; }
    float FogEnd() const { return _fogEnd; }

    /// Width over height of the world's screen.
    float Aspect() const;
    /// World to camera space (x right, y up, z forward); the object's scale is ignored.
    glm::mat4 ViewMatrix() const;
    /// Camera space to clip space for OpenGL (depth -1..1).
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The world point at screen pixel (x, y) and depth z.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// The ray from the camera through a screen pixel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

private:
    float _fieldOfView = 60.f;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000.f;
    Color _backgroundColor{0.53f, 0.71f, 0.89f, 1.f};
    bool _fog = false;
    float _fogStart = 40.f;
    float _fogEnd = 120.f;
};

}  // namespace engine
