#include "engine/render/internal/WindowManager.h"

namespace engine {

bool WindowManagerFillsScreen(SDL_Window*) {
    return true;  // the browser's full screen
}

}  // namespace engine
