#include "engine/render/Window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Sanitizers.h"
#include "engine/core/World.h"
#include "engine/render/DeviceInput.h"
#include "engine/render/internal/WindowManager.h"

namespace engine {
namespace {

/// Feeds the window's input into the world in its input phase, after the frame has cleared
/// the previous frame's flags.
class WindowInput : public WorldSystem {
public:
    static constexpr SystemSlot kSlot = SystemSlot::DeviceInput;
    // Ownership is shared because the world holds this system and may outlive the window whose
    // device it reads.
    explicit WindowInput(std::shared_ptr<DeviceInput> device) : _device(std::move(device)) {}

    void Bind(std::shared_ptr<DeviceInput> device) { _device = std::move(device); }
    const DeviceInput* Device() const { return _device.get(); }
    void OnInput(World& world) override { _device->ApplyTo(world.GetInput()); }

private:
    std::shared_ptr<DeviceInput> _device;
};

/// In sanitizer builds only: keeps every shared library loaded so far in memory until the process
/// ends. Closing the last window unloads the GL driver, and what the driver still holds would
/// then reach the leak check as leaks that nothing can name.
void KeepLibrariesLoaded() {
#ifdef HUNTFIELD_ADDRESS_SANITIZER
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The main program is listed with an empty name and is skipped. RTLD_NOLOAD makes
            // dlopen touch only what is already in memory, and RTLD_NODELETE then pins it there.
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero asks for the next library; any other value would end the walk.
            return 0;
        },
        nullptr);
#endif
}

// Several keys may share one meaning: both Enter keys give Return, and the back key of a phone
// acts as Escape. Keys without an entry give Unknown.
Key KeyFromScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        // Scancodes are key positions: WASD stays where it is on every keyboard layout.
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_F1:
            return Key::F1;
        case SDL_SCANCODE_F2:
            return Key::F2;
        default:
            return Key::Unknown;
    }
}

}  // namespace

struct Window::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool closeRequested = false;
    std::optional<ScreenInsets> emulatedInsets;
    // Full screen done by hand (no window manager to do it): where the window was before.
    std::optional<SDL_Rect> filledFrom;
    // Made once and kept through Close and Open, so a WindowInput that already shares it stays
    // valid when the window is reopened.
    std::shared_ptr<DeviceInput> device = std::make_shared<DeviceInput>();

    // Mouse positions come in points and are scaled to drawable pixels, each axis by itself: with
    // 720 points over 1440 pixels, x = 100 becomes 200. The lower bound of 1 avoids dividing by
    // zero when the window has no size.
    glm::vec2 MousePixels(int x, int y) const {
        int pointsW = 0, pointsH = 0, pixelsW = 0, pixelsH = 0;
        SDL_GetWindowSize(window, &pointsW, &pointsH);
        SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
        return {
            static_cast<float>(x) * static_cast<float>(pixelsW) / static_cast<float>(std::max(pointsW, 1)),
            static_cast<float>(y) * static_cast<float>(pixelsH) / static_cast<float>(std::max(pointsH, 1))};
    }
    /// Finger positions come as fractions of the window.
    glm::vec2 TouchPixels(float x, float y) const {
        int pixelsW = 0, pixelsH = 0;
        SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
        return {x * static_cast<float>(pixelsW), y * static_cast<float>(pixelsH)};
    }
};

Window::Window() : _state(std::make_unique<State>()) {}

Window::~Window() {
    Close();
}

bool Window::IsOpen() const {
    return _state->window != nullptr;
}

void Window::SetIcon(const RgbaImage& icon) {
    if (!IsOpen() || icon.width <= 0 || icon.height <= 0) return;
    // The surface borrows the icon's pixels instead of copying them, with rows of width * 4 bytes,
    // so it must not outlive the icon. SDL keeps its own copy for the window, which is why the
    // surface can be freed right after. The const_cast is there only because SDL takes a non-const
    // pointer.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height,
                                           32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(_state->window, surface);
    SDL_FreeSurface(surface);
}

bool Window::Open(const WindowOptions& options) {
    Close();
    _error.clear();
    // The offscreen driver is chosen explicitly, over any SDL_VIDEODRIVER in the environment;
    // a real window takes whatever the system offers.
    if (options.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // The primary pointer comes from the mouse or from the first finger, never from both.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        _error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    _state->videoStarted = true;

    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!options.offscreen && (driver == "offscreen" || driver == "dummy")) {
        _error = "no display to open a window on (SDL fell back to its \"" + driver +
                 "\" video driver); run with --headless";
        Close();
        return false;
    }

    // A plain context first: it tells whether the GPU is real. Multisampling is then asked for
    // on a real GPU only; a software rasterizer spends more on it (at start-up and in every
    // frame) than it gives back. Windows stay hidden until the choice is made, so that none
    // flashes up and goes.
    if (!TryOpen(options, 0)) {
        Close();
        return false;
    }
    if (!options.offscreen) {
        if (!SoftwareRenderer() && platform::CanReplaceWindow()) TryMultisampling(options);
        SDL_ShowWindow(_state->window);
    }
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::Info(std::string("window: vsync is not available: ") + SDL_GetError());
    _state->closeRequested = false;
    _state->emulatedInsets = options.safeAreaInsets;
    _focused = true;
    return true;
}

bool Window::TryOpen(const WindowOptions& options, int samples) {
    // SDL keeps these attributes globally and picks the window's pixel format from them, so they
    // are reset and set before the window is created. The second attempt thus inherits nothing
    // from the first.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

    int width = std::max(options.width, 1), height = std::max(options.height, 1);
    SDL_Rect usable{};
    // An offscreen surface skips the fitting, so screenshots come out at the size asked for.
    if (!options.offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The smaller ratio wins, which keeps the shape, and the 1 keeps a small window from being
        // enlarged. 720 by 1280 in a usable area of 1920 by 1040 gives 0.95 * 1040 / 1280, about
        // 0.77, hence a window of about 555 by 988.
        const float fit = std::min({1.f, 0.95f * static_cast<float>(usable.w) / static_cast<float>(width),
                                    0.95f * static_cast<float>(usable.h) / static_cast<float>(height)});
        width = std::max(1, static_cast<int>(static_cast<float>(width) * fit));
        height = std::max(1, static_cast<int>(static_cast<float>(height) * fit));
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    flags |= SDL_WINDOW_HIDDEN;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    _state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, flags);
    if (!_state->window) {
        _error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    _state->context = SDL_GL_CreateContext(_state->window);
    if (!_state->context) {
        _error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        // The window goes along with the failed context, because IsOpen looks at the window alone.
        SDL_DestroyWindow(_state->window);
        _state->window = nullptr;
        return false;
    }
    if (SDL_GL_MakeCurrent(_state->window, _state->context) != 0) {
        _error = std::string("cannot use the OpenGL ES context: ") + SDL_GetError();
        Close();
        return false;
    }
    _error.clear();
    return true;
}

bool Window::SoftwareRenderer() {
    // glGetString returns null when no context is current; that is treated as an unknown, and so
    // real, GPU.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    // Searched for as substrings, since drivers add details such as versions to the name.
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (renderer.find(software) != std::string::npos) return true;
    return false;
}

void Window::TryMultisampling(const WindowOptions& options) {
    // The plain window lives until its successor does, so that SDL keeps the GL driver loaded.
    SDL_Window* plainWindow = std::exchange(_state->window, nullptr);
    SDL_GLContext plainContext = std::exchange(_state->context, nullptr);
    if (TryOpen(options, 4)) {
        // The new context is already current here, so deleting the plain one does not leave the
        // thread without a context.
        SDL_GL_DeleteContext(plainContext);
        SDL_DestroyWindow(plainWindow);
        return;
    }
    // The driver has no multisampling: the plain window serves.
    _error.clear();
    _state->window = plainWindow;
    _state->context = plainContext;
    // The attempt may have changed which context is current, and the GL calls that follow Open
    // need this one.
    SDL_GL_MakeCurrent(plainWindow, plainContext);
}

void Window::Close() {
    if (_state->window) KeepLibrariesLoaded();
    if (_state->context) {
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(_state->context);
        _state->context = nullptr;
    }
    if (_state->window) {
        SDL_DestroyWindow(_state->window);
        _state->window = nullptr;
    }
    if (_state->videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        _state->videoStarted = false;
    }
    _state->device->Reset();
    _state->filledFrom.reset();
}

std::string Window::Description() const {
    if (!_state->context) return "no context";
    auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        // A std::string must not be built from null, which glGetString returns on an error.
        return std::string(s ? s : "?");
    };
    return text(GL_VERSION) + " (" + text(GL_RENDERER) + ")";
}

// Gives 0 by 0 while the window is closed.
glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size(0);
    if (_state->window) SDL_GL_GetDrawableSize(_state->window, &size.x, &size.y);
    return size;
}

float Window::PixelRatio() const {
    if (!_state->window) return 1.f;
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(_state->window, &pointsW, &pointsH);
    // Taken from the width alone: 1440 pixels over 720 points give 2. A window without width
    // counts as 1, which avoids dividing by zero.
    return pointsW > 0 ? static_cast<float>(DrawableSize().x) / static_cast<float>(pointsW) : 1.f;
}

void Window::SetFocused(bool focused) {
    // Several events can tell of one change, such as a window that is hidden and also loses the
    // focus; only the first gets past this test.
    if (focused == _focused) return;
    _focused = focused;
    // The device hears of the loss before the handler runs, so the handler finds it already told.
    if (!focused) _state->device->Handle({DeviceEvent::Kind::FocusLost});
    if (_focusHandler) _focusHandler(focused);
}

void Window::InstallInput(World& world) {
    if (auto* input = world.GetSystem<WindowInput>()) {
        // A world that was fed by another window is pointed at this one's device instead of
        // getting a second input system.
        if (input->Device() != _state->device.get()) input->Bind(_state->device);
    } else {
        world.AddSystem<WindowInput>(_state->device);
    }
}

bool Window::PumpEvents(World& world) {
    if (!_state->window) return false;
    InstallInput(world);

    State& s = *_state;
    DeviceInput& device = *s.device;
    using Kind = DeviceEvent::Kind;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                s.closeRequested = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.closeRequested = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocused(false);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocused(true);
                // A hidden window (a browser tab in the background, a minimised window) is as
                // good as unfocused; shown again, it counts as focused only if it has the input.
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN) SetFocused(false);
                if (e.window.event == SDL_WINDOWEVENT_SHOWN &&
                    (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS))
                    SetFocused(true);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetFocused(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetFocused(true);
                break;
            // Touches arrive as finger events only (see the hints in Open); mouse events that
            // SDL still makes up from touches are skipped.
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                device.Handle({e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp,
                               s.MousePixels(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                device.Handle({Kind::MouseMove, s.MousePixels(e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const Kind kind = e.type == SDL_FINGERDOWN ? Kind::FingerDown
                                  : e.type == SDL_FINGERUP ? Kind::FingerUp
                                                           : Kind::FingerMove;
                device.Handle({kind, s.TouchPixels(e.tfinger.x, e.tfinger.y),
                               static_cast<int64_t>(e.tfinger.fingerId)});
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                // The desktop's own keys for full screen: F11, and Alt+Enter, which the game
                // then does not see as Return.
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                    (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0)) {
                    ToggleFullscreen();
                    break;
                }
                device.Handle({Kind::KeyDown, {}, 0, KeyFromScancode(e.key.keysym.scancode)});
                break;
            case SDL_KEYUP:
                device.Handle({Kind::KeyUp, {}, 0, KeyFromScancode(e.key.keysym.scancode)});
                break;
            default:
                break;
        }
    }

    const glm::ivec2 size = DrawableSize();
    Screen& screen = world.GetScreen();
    if (size.x > 0 && size.y > 0 &&
        (screen.Width() != size.x || screen.Height() != size.y || screen.PixelRatio() != PixelRatio()))
        screen.Resize(size.x, size.y, PixelRatio());
    screen.SetReportedPixelsPerDp(PixelsPerDp());
    if (s.emulatedInsets) {
        screen.SetSafeAreaInsets(*s.emulatedInsets);
    } else {
        // The platform's insets are in points; the screen's in drawable pixels.
        const ScreenInsets points = platform::SafeAreaInsetPoints();
        const float ratio = PixelRatio();
        screen.SetSafeAreaInsets(
            {points.left * ratio, points.top * ratio, points.right * ratio, points.bottom * ratio});
    }
    return !s.closeRequested;
}

float Window::PixelsPerDp() const {
    if (!_state->window) return 0.f;
    // Where the platform defines the dp in points (the browser's CSS pixel), that decides.
    if (const float dpPerPoint = platform::DpPerPoint(); dpPerPoint > 0.f) return PixelRatio() / dpPerPoint;
    // Else the display's density in pixels per inch. A desktop monitor is read from further away
    // than a phone: its nominal 96 dpi counts as a phone's 160 (as browsers count a CSS pixel).
    constexpr float kDesktopDpiOfOneDpPerPixel = 96.f;
    const int display = SDL_GetWindowDisplayIndex(_state->window);
    float diagonal = 0.f, horizontal = 0.f, vertical = 0.f;
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, &horizontal, &vertical) != 0 ||
        horizontal <= 0.f)
        return 0.f;
    return horizontal / kDesktopDpiOfOneDpPerPixel;
}

void Window::ToggleFullscreen() {
    SDL_Window* window = _state->window;
    if (!window) return;
    if (const std::optional<SDL_Rect> was = std::exchange(_state->filledFrom, std::nullopt)) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, was->w, was->h);
        SDL_SetWindowPosition(window, was->x, was->y);
        return;
    }
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full && !WindowManagerFillsScreen(window)) {
        // Nothing would carry the request out: the window takes the screen's bounds itself.
        SDL_Rect was{};
        SDL_Rect screen{};
        SDL_GetWindowPosition(window, &was.x, &was.y);
        SDL_GetWindowSize(window, &was.w, &was.h);
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &screen) != 0) {
            Log::Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
            return;
        }
        _state->filledFrom = was;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, screen.x, screen.y);
        SDL_SetWindowSize(window, screen.w, screen.h);
        return;
    }
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
}

bool Window::IsFullscreen() const {
    SDL_Window* window = _state->window;
    return window &&
           (_state->filledFrom || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

// With vsync on, the swap may wait for the display, which then sets the pace of the frame loop.
void Window::Present() {
    if (_state->window) SDL_GL_SwapWindow(_state->window);
}

}  // namespace engine
