#pragma once
// The size of the drawable area in pixels, shared by the camera's conversions and the UI's
// canvas scaling. The window back end keeps it current; headless runs keep the configured size.
#include <glm/vec2.hpp>

namespace engine {

class Screen {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    glm::vec2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    /// Physical pixels per logical point (2 on a high-density screen).
    float PixelRatio() const { return _pixelRatio; }
    /// Whether the window has the keyboard's focus (always, headless); the window back end's
    /// owner keeps it current.
    bool Focused() const { return _focused; }
    void SetFocused(bool focused) { _focused = focused; }
    void Resize(int width, int height, float pixelRatio = 1.f) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
        _pixelRatio = pixelRatio > 0.f ? pixelRatio : 1.f;
    }

private:
    int _width = 720;
    int _height = 1280;
    float _pixelRatio = 1.f;
    bool _focused = true;
};

}  // namespace engine
