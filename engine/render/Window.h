#pragma once
// The program's window and its OpenGL ES 3.0 context (SDL2), and the desktop and touch input
// back end: SDL events are translated into the engine's Input at this seam. A headless run that
// wants a screenshot opens an offscreen window instead (SDL's "offscreen" video driver), which
// draws the same picture with no display.
//
// Per frame, in this order:
//   if (!window.PumpEvents(world)) break;   // quit asked for
//   world.RunFrame(seconds);                 // the Renderer system draws in it
//   window.Present();
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Screen.h"
#include "engine/render/RgbaImage.h"

namespace engine {

class World;

struct WindowOptions {
    std::string title = "huntfield";
    /// Size in points; a window larger than the screen is scaled down to fit, keeping its shape.
    int width = 720;
    int height = 1280;
    bool highDpi = true;
    bool vsync = true;
    /// Draws into an invisible surface: for screenshots of headless runs.
    bool offscreen = false;
    /// Safe-area insets in drawable pixels to emulate a notched phone, in place of the platform's.
    std::optional<ScreenInsets> safeAreaInsets;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens the window with its GL context current; false, with Error() saying why, when no
    /// window or context can be had (no display, no GLES 3 driver).
    bool Open(const WindowOptions& options);
    void Close();
    bool IsOpen() const;
    const std::string& Error() const { return _error; }
    /// The GL version and renderer, e.g. "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)".
    std::string Description() const;

    /// Handles the window's pending events: keeps the world's screen at the drawable size (with
    /// its density and safe-area insets),
    /// reports focus changes, and queues pointer and key input for the world's next frame
    /// (fed in its input phase). False once closing has been asked for.
    bool PumpEvents(World& world);
    /// Adds the system that feeds this window's queued input into the world's input phase (or
    /// points it at this window). Call it before adding the systems that read input in that
    /// phase (the UI), which run after it; PumpEvents adds it only when it is still missing.
    void InstallInput(World& world);
    /// Shows the frame drawn since the last call.
    void Present();
    /// Between a window and the whole screen (at the desktop's resolution); F11 and Alt+Enter.
    /// Where the system cannot make the window fill the screen (no window manager), the window
    /// is given the screen's size itself, and back.
    void ToggleFullscreen();
    /// Whether it fills the screen (by the system's full screen or, with no window manager, by hand).
    bool IsFullscreen() const;
    /// Pixels per dp of the display the window is on, 0 when the platform reports no density.
    float PixelsPerDp() const;

    /// Drawable size in pixels, and pixels per point (2 on a high-density screen).
    glm::ivec2 DrawableSize() const;
    float PixelRatio() const;

    /// Sets the window's icon from an RGBA image (title bar, task bar).
    void SetIcon(const RgbaImage& icon);

    bool HasFocus() const { return _focused; }
    /// Called with false when the window loses the focus and with true when it gets it back.
    void SetFocusHandler(std::function<void(bool focused)> handler) { _focusHandler = std::move(handler); }

private:
    struct State;

    /// A hidden window with an OpenGL ES 3.0 context of `samples` samples a pixel (0: none),
    /// made current.
    bool TryOpen(const WindowOptions& options, int samples);
    /// Replaces the plain window with a 4x multisampled one where the driver has it.
    void TryMultisampling(const WindowOptions& options);
    /// The current context draws on the CPU (Mesa's llvmpipe or softpipe, SwiftShader).
    static bool SoftwareRenderer();
    void SetFocused(bool focused);

    std::unique_ptr<State> _state;
    std::string _error;
    bool _focused = true;
    std::function<void(bool)> _focusHandler;
};

}  // namespace engine
