#include "engine/core/FrameLoop.h"

namespace engine {

// Only the browser's side keeps the functions; the by-value parameters are the seam's.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
int RunFrameLoop(std::function<bool()> step, std::function<int()> finish) {
    while (step()) {
    }
    return finish();
}

}  // namespace engine
