#include "engine/core/FrameLoop.h"

#include <emscripten.h>

namespace engine {
namespace {

struct Loop {
    std::function<bool()> step;
    std::function<int()> finish;
};

// A page has a display to pace frames by; node (headless runs, tests) has none.
EM_JS(int, HasDisplay, (),
      { return typeof window != "undefined" && typeof requestAnimationFrame == "function"; });

// The page learns how the program ended (it may show it, a test reads it).
EM_JS(void, ReportExit, (int exitCode), {
    if (Module["onProgramExit"]) Module["onProgramExit"](exitCode);
});

// Called by the browser once per display frame.
void RunOneFrame(void* argument) {
    auto* loop = static_cast<Loop*>(argument);
    if (loop->step()) return;
    emscripten_cancel_main_loop();
    const int exitCode = loop->finish();
    delete loop;
    ReportExit(exitCode);
}

}  // namespace

int RunFrameLoop(std::function<bool()> step, std::function<int()> finish) {
    if (!HasDisplay()) {
        while (step()) {
        }
        return finish();
    }
    auto* loop = new Loop{std::move(step), std::move(finish)};
    // Frame rate 0: paced by requestAnimationFrame. The call returns, so that main can return
    // and no C++ stack stays in between frames.
    emscripten_set_main_loop_arg(&RunOneFrame, loop, 0, false);
    return 0;
}

}  // namespace engine
