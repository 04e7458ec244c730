#pragma once
// The program: one world, the first scene, the frame loop until a stop condition, and the files
// and statistics the flags ask for at exit.
#include <chrono>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/FileLogSink.h"
#include "app/FrameStats.h"
#include "app/MemoryStats.h"
#include "app/StopSignals.h"

namespace engine {
class Window;
class World;
}  // namespace engine

namespace app {

/// The simulated frames a run of `seconds` takes at `frameRate`: the whole number of frames
/// when the product is one (within rounding), else the frames that reach the time.
int64_t FramesFor(double seconds, int frameRate);

/// The name under which the window's focus holds the game's pause.
inline constexpr const char* kFocusPauseOwner = "WindowFocus";
/// The window gained (true) or lost its focus, or was hidden: the screen says so, and the focus
/// holds the game's pause while it is away. Other owners (a menu) keep theirs either way.
void FocusChanged(engine::World& world, bool focused);

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    /// Runs the program to the end; returns the process exit code: the one a quit request gave
    /// (0 by default), 2 for bad input, 1 for other failures. In a browser the page drives the
    /// frames after this returns, and the program lives as long as they run.
    static int Run(std::unique_ptr<App> app);

private:
    /// Everything before the first frame; an exit code when the program cannot start.
    std::optional<int> Start();
    /// One frame; false once a stop condition holds: frames, seconds, a stop signal, a quit
    /// request, Escape where no pause menu takes it, the window closing, or a failure.
    bool Step();
    bool RunFrame();
    /// The files and statistics asked for at exit; the exit code.
    int Finish();

    /// Opens the window (or, for a headless screenshot, an invisible surface). Says why when a
    /// run falls back to headless; false only when a screenshot was asked for and cannot be drawn.
    bool OpenWindow(engine::Window& window);
    void PauseWhileUnfocused(engine::Window& window, engine::World& world);
    void SetWindowIcon(engine::Window& window, engine::World& world);
    /// Writes the files of --dump-objects and --state-out, each on its own; false when either
    /// could not be written (the error is logged).
    bool WriteExitFiles(engine::World& world) const;

    AppOptions _options;
    /// Where the output files may not go (the save folder), for every file written.
    engine::OutputRules _outputRules;
    FrameStats _stats;
    MemoryStats _memory;
    std::optional<FileLogSink> _logSink;
    std::unique_ptr<StopSignals> _stopSignals;
    std::unique_ptr<engine::Window> _window;  // outlives the world (see ~App)
    std::unique_ptr<engine::World> _world;
    bool _realTime = false;  // a window: the real clock instead of the simulated one
    std::optional<int64_t> _frameLimit;
    int64_t _frame = 0;
    double _simulatedSeconds = 0.0;
    bool _failed = false;
    /// Wall time of each frame's Present, when a window or screenshot surface is open.
    FrameStats _swapWait;
    std::chrono::steady_clock::time_point _started;
    std::chrono::steady_clock::time_point _lastFrame;
    std::optional<double> _firstGameFrame;  // milliseconds
    bool _screenshotWritten = false;
};

}  // namespace app
