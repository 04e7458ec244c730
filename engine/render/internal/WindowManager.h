#pragma once
// Whether something carries out a window's requests to fill the screen. On X11 that is the window
// manager; with none running (a bare X server, a kiosk), a request for full screen changes SDL's
// idea of the window's size but not the window, which then shows part of a screen-sized picture.
struct SDL_Window;

namespace engine {

/// True when the system's window manager (or the browser) will make `window` fill the screen on
/// request; false on an X server with no window manager, where the window must be given the
/// screen's bounds itself.
bool WindowManagerFillsScreen(SDL_Window* window);

}  // namespace engine
