#include "engine/core/FrameLoop.h"

namespace engine {

int RunFrameLoop(std::function<bool()> step, std::function<int()> finish) {
    while (step()) {
    }
    return finish();
}

}  // namespace engine
