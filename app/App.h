#pragma once
// The program: one world, the first scene, the frame loop until a stop condition, and the files
// and statistics the flags ask for at exit.
#include <chrono>
#include <memory>

#include "app/AppOptions.h"
#include "app/FrameStats.h"

#include <optional>

#include "engine/core/InputScript.h"

namespace engine {
class Window;
class World;
}  // namespace engine

namespace app {

class App {
public:
    explicit App(AppOptions options) : _options(std::move(options)) {}

    /// Runs to the end; returns the process exit code: the one a quit request gave (0 by default),
    /// 2 for bad input, 1 for other failures.
    int Run();

private:
    /// Opens the window (or, for a headless screenshot, an invisible surface). Says why when a
    /// run falls back to headless; false only when a screenshot was asked for and cannot be drawn.
    bool OpenWindow(engine::Window& window);
    void PauseWhileUnfocused(engine::Window& window);
    void SetWindowIcon(engine::Window& window, engine::World& world);
    void AddSystems(engine::World& world, std::optional<engine::InputScript>& script, bool drawing);
    /// Until a stop condition: frames, seconds, a quit request, Escape, or the window closing.
    /// `window` is the open window or screenshot surface, if any; `realTime` runs on the real
    /// clock (a window) instead of the simulated one.
    void RunFrames(engine::World& world, engine::Window* window, bool realTime);
    /// Writes the files of --dump-objects and --state-out, each on its own; false when either
    /// could not be written (the error is logged).
    bool WriteExitFiles(engine::World& world) const;

    AppOptions _options;
    FrameStats _stats;
    /// Wall time of each frame's Present, when a window or screenshot surface is open.
    FrameStats _swapWait;
    std::chrono::steady_clock::time_point _started;
    std::optional<double> _firstGameFrame;  // milliseconds
};

}  // namespace app
