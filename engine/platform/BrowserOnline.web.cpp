/*
 * Asks the page's navigator for its online flag, counting a missing navigator as online.
 */
#include "engine/platform/internal/BrowserOnline.h"

#include <emscripten.h>

namespace engine {
namespace {

EM_JS(int, NavigatorOnLine, (), { return typeof navigator == "undefined" || navigator.onLine ? 1 : 0; });

}  // namespace

bool BrowserIsOnline() {
    return NavigatorOnLine() != 0;
}

}  // namespace engine
