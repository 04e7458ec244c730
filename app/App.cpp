#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "app/AssetRoot.h"
#include "app/FileLogSink.h"
#include "app/ObjectDump.h"
#include "app/OutputPaths.h"
#include "app/StandardSystems.h"
#include "app/StateFile.h"
#include "app/StopSignals.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/platform/SaveFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "framework/core/TimeManager.h"
#include "game/territory/PauseMenu.h"

namespace app {
namespace {

// The application's first scene holds the framework's boot, which sets the frame rate and loads
// the game scene.
constexpr const char* FirstScene = "InitScene";
// Time a background scene load may take in each frame of a window (a 60 Hz frame is 16.7 ms).
constexpr std::chrono::milliseconds kWindowedLoadSlice{10};

// Closes the store with its last commit; says so in one line when some progress of the run did
// not reach the disk.
bool SaveClosedCleanly(engine::PreferenceStore& store) {
    store.Close();
    const std::string reason = store.UnsavedReason();
    if (reason.empty()) return true;
    engine::Log::Error("huntfield: the last progress could not be saved: " + reason);
    return false;
}

// The renderer's linked programs, kept beside the save for the next start.
std::filesystem::path ProgramCacheFile(const std::filesystem::path& saveFolder) {
    return saveFolder / "gl-programs.bin";
}

// The scene's density at the end, and the share of the run's time spent at each level.
std::string RenderScaleReport(const engine::RenderScaleController& scale) {
    char text[96];
    std::snprintf(text, sizeof text, "render scale: %.2f pixels a point (scale %.2f), %d changes\n",
                  scale.Quality().density, scale.Quality().sceneScale, scale.Changes());
    std::string report = text;
    double total = 0.0;
    for (int level = 0; level < scale.LevelCount(); ++level)
        total += scale.SecondsAt(level);
    for (int level = 0; level < scale.LevelCount() && total > 0.0; ++level) {
        std::snprintf(text, sizeof text, "render scale %.2f: %.1f %% of the time\n",
                      scale.QualityAt(level).density, 100.0 * scale.SecondsAt(level) / total);
        report += text;
    }
    return report;
}

}  // namespace

int64_t FramesFor(double seconds, int frameRate) {
    const double frames = seconds * frameRate;
    // A whole number of frames within rounding (10 s at 60 is 600 frames, not 601); else the
    // frames that reach the time.
    const double nearest = std::round(frames);
    if (std::abs(frames - nearest) < 1e-6) return static_cast<int64_t>(nearest);
    return static_cast<int64_t>(std::ceil(frames));
}

App::App(AppOptions options) : _options(std::move(options)) {}

// The world goes before the window: the renderer frees its GL objects in the window's context.
App::~App() {
    _world.reset();
    _window.reset();
}

int App::Run(std::unique_ptr<App> program) {
    const std::shared_ptr<App> app = std::move(program);
    if (const std::optional<int> failed = app->Start()) return *failed;
    return engine::RunFrameLoop([app] { return app->Step(); }, [app] { return app->Finish(); });
}

std::optional<int> App::Start() {
    _started = std::chrono::steady_clock::now();
    // First: a stop signal from here on is a normal stop, and a write to a closed pipe fails
    // instead of killing the run. Before the window opens, so that SDL keeps these handlers.
    _stopSignals = std::make_unique<StopSignals>();
    const std::filesystem::path saveFolder =
        _options.dataDir.empty() ? engine::PreferenceStore::DefaultSaveFolder() : _options.dataDir;
    // Refused before any file is opened, the log's included.
    for (const std::string& clash :
         {SaveFolderOutputClash(_options, saveFolder), SharedPathClash(_options)}) {
        if (clash.empty()) continue;
        engine::Log::Error(clash);
        return 2;
    }
    // SQLite cannot open a store under a longer path: said now rather than as an empty game.
    if (std::error_code error; std::filesystem::absolute(saveFolder, error).string().size() >
                               engine::PreferenceStore::MaxFolderPathBytes) {
        engine::Log::Error("huntfield: the save folder " + engine::QuoteToken(saveFolder.string(), 80) +
                           " has too long a path to hold the save (at most " +
                           std::to_string(engine::PreferenceStore::MaxFolderPathBytes) + " bytes)");
        return _options.dataDir.empty() ? 1 : 2;
    }
    // Checked again as each file is written: a link or mount may lead into the save by then.
    _outputRules.forbiddenFolders = {saveFolder};

    // Normal play keeps the console to warnings and errors; the log file gets every line.
    engine::Log::SetConsoleLevel(_options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    try {
        if (!_options.logFile.empty()) _logSink.emplace(_options.logFile, _outputRules);
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return 2;
    }

    std::optional<engine::InputScript> script;
    try {
        if (!_options.inputScript.empty()) script = engine::LoadInputScript(_options.inputScript);
    } catch (const engine::DataError& error) {
        engine::Log::Error(error.what());
        return 2;
    }

    _window = std::make_unique<engine::Window>();
    if (!OpenWindow(*_window)) return 2;
    const bool windowed = _window->IsOpen() && !_options.headless;

    try {
        // A window's loading frames are paced by the display, so loading fills most of each one;
        // headless runs keep the fixed per-frame work that makes their frames the same everywhere.
        _world = std::make_unique<engine::World>(
            engine::WorldOptions{.assetRoot = FindAssetRoot(),
                                 .seed = _options.seed,
                                 .loadSlice = windowed ? kWindowedLoadSlice : std::chrono::milliseconds{0}});
        engine::World& world = *_world;
        // Headless runs lay the UI out for the asked size; a window keeps it to its drawable size.
        world.GetScreen().Resize(_options.width, _options.height);
        if (const auto& inset = _options.safeArea)
            world.GetScreen().SetSafeAreaInsets({(*inset)[0], (*inset)[1], (*inset)[2], (*inset)[3]});
        engine::Window* surface = _window->IsOpen() ? _window.get() : nullptr;
        InstallStandardSystems(world, {.window = surface,
                                       .script = std::move(script),
                                       .autoplay = _options.autoplay,
                                       .silent = !surface || _options.mute || _options.headless,
                                       .deviceHaptics = windowed,
                                       .debugDraw = _options.debugDraw,
                                       .programCache = ProgramCacheFile(saveFolder),
                                       .renderDensity = _options.renderDensity,
                                       .adaptiveRenderScale = windowed});
        engine::PreferenceStore& store = engine::Preferences::Of(world);
        store.Open(saveFolder);
        // Playing on without the save would start from nothing and report a first launch.
        if (store.IsInUse()) {
            engine::Log::Error("huntfield: the save in " + engine::QuoteToken(saveFolder.string(), 4096) +
                               " is in use by another huntfield; quit that one first");
            return 1;
        }
        engine::SaveFolder::Set(world, saveFolder);
        if (windowed) SetWindowIcon(*_window, world);
        engine::platform::SetStopRequestHandler([&world] { world.RequestQuit(0); });
        engine::Log::Info("huntfield " HUNTFIELD_VERSION " started");
        world.LoadScene(FirstScene);
        if (windowed) PauseWhileUnfocused(*_window, world);
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return 1;
    }

    // Headless runs (with or without a screenshot surface) use the simulated clock; a window
    // runs on real time, paced by the display.
    _realTime = windowed;
    _frameLimit = _options.frames;
    if (!_realTime && !_frameLimit && !_options.seconds) _frameLimit = AppOptions::DefaultHeadlessFrames;
    if (!_realTime && _options.seconds) {
        // Every simulated frame lasts exactly 1 / rate: the count follows from the seconds once,
        // rather than from a sum of rounded frame times.
        const int64_t frames = FramesFor(*_options.seconds, _world->GetTime().TargetFrameRate());
        _frameLimit = _frameLimit ? std::min(*_frameLimit, frames) : frames;
    }
    _lastFrame = std::chrono::steady_clock::now();
    return std::nullopt;
}

bool App::Step() {
    try {
        return RunFrame();
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        _failed = true;
        return false;
    }
}

int App::Finish() {
    if (_failed) return 1;
    engine::World& world = *_world;
    int exitCode = 0;
    try {
        const bool exitFilesWritten = WriteExitFiles(world);
        exitCode = world.ExitCode();
        if (const int signal = StopSignals::Received()) exitCode = 128 + signal;
        if (!exitFilesWritten && exitCode == 0) exitCode = 1;
        if (!SaveClosedCleanly(engine::Preferences::Of(world)) && exitCode == 0) exitCode = 1;
        if (!_options.screenshot.empty() && !_screenshotWritten && exitCode == 0) {
            // Asked for and not written: the run ended before the screenshot's frame.
            engine::Log::Error("huntfield: no screenshot written to " + _options.screenshot.string() +
                               ": the run stopped after " + std::to_string(world.GetTime().FrameCount()) +
                               " frames, before frame " + std::to_string(_options.screenshotFrame));
            exitCode = 1;
        }
        engine::Log::Info("huntfield stopped after " + std::to_string(world.GetTime().FrameCount()) +
                          " frames");
        if (_logSink && !_logSink->Failure().empty()) {
            engine::Log::Error("huntfield: the log " + engine::QuoteToken(_options.logFile.string(), 4096) +
                               " is incomplete: a line could not be written (" + _logSink->Failure() + ")");
            if (exitCode == 0) exitCode = 1;
        }
        // Lines the console lost (its pipe closed) are a failed write like any other.
        if (engine::Log::ConsoleFailed() && exitCode == 0) exitCode = 1;
        if (_options.stats) {
            std::cout << _stats.Report() << _memory.Report();
            if (_swapWait.Count() > 0) {
                char text[128];
                std::snprintf(text, sizeof text,
                              "swap wait median: %.3f ms\nswap wait 95th percentile: %.3f ms\n",
                              _swapWait.Median(), _swapWait.Percentile95());
                std::cout << text;
            }
            if (auto* renderer = world.GetSystem<engine::Renderer>())
                std::cout << "draw calls: " << renderer->Stats().drawCalls << "\n"
                          << RenderScaleReport(renderer->Scale());
            std::cout << std::flush;
        }
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return 1;
    }
    return exitCode;
}

bool App::OpenWindow(engine::Window& window) {
    const bool wantsWindow = !_options.headless;
    if (!wantsWindow && _options.screenshot.empty()) return true;
    engine::WindowOptions options;
    options.title = "Huntfield";
    options.width = _options.width;
    options.height = _options.height;
    // A headless screenshot draws the same picture into an invisible surface.
    options.offscreen = !wantsWindow;
    if (const auto& inset = _options.safeArea)
        options.safeAreaInsets = engine::ScreenInsets{(*inset)[0], (*inset)[1], (*inset)[2], (*inset)[3]};
    if (window.Open(options)) return true;
    if (!_options.screenshot.empty()) {
        engine::Log::Error("huntfield: cannot draw the screenshot: " + window.Error());
        return false;
    }
    // Asked for a window and not given one: the player must hear why.
    engine::Log::Warning("huntfield: no window (" + window.Error() + "); running headless");
    return true;
}

void App::SetWindowIcon(engine::Window& window, engine::World& world) {
    std::string error;
    if (auto icon = engine::LoadImageFile(world.Options().assetRoot / "icons" / "huntfield.png", error))
        window.SetIcon(*icon);
    else
        engine::Log::Warning("huntfield: no window icon: " + error);
}

void FocusChanged(engine::World& world, bool focused) {
    world.GetScreen().SetFocused(focused);
    if (framework::ITimeManager* time = framework::TimeManager::Instance())
        time->HoldPause(kFocusPauseOwner, !focused);
}

void App::PauseWhileUnfocused(engine::Window& window, engine::World& world) {
    window.SetFocusHandler([&world](bool focused) { FocusChanged(world, focused); });
}

bool App::RunFrame() {
    engine::World& world = *_world;
    engine::Window* window = _window->IsOpen() ? _window.get() : nullptr;
    if (const int signal = StopSignals::Received()) {
        engine::Log::Info("huntfield: " + StopSignals::Name(signal) + " received; stopping");
        return false;
    }
    if (_frameLimit && _frame >= *_frameLimit) return false;
    if (_realTime && _options.seconds && _simulatedSeconds >= *_options.seconds) return false;
    if (window && !window->PumpEvents(world)) return false;

    double frameSeconds = 1.0 / world.GetTime().TargetFrameRate();
    if (_realTime) {
        const auto now = std::chrono::steady_clock::now();
        frameSeconds = std::chrono::duration<double>(now - _lastFrame).count();
        _lastFrame = now;
    }
    const bool gameFrame = world.ActiveSceneName() == "Game";
    const double start = engine::platform::WorkClockMilliseconds();
    world.RunFrame(frameSeconds);
    _stats.Add(engine::platform::WorkClockMilliseconds() - start);
    // The figure is read from the system only on the frames that take a sample.
    if (_options.stats && MemoryStats::IsSampleFrame(_stats.Count()))
        _memory.AddAtFrame(_stats.Count(), engine::platform::ResidentKilobytes());
    _simulatedSeconds += frameSeconds;
    if (!_firstGameFrame && gameFrame) {
        // The start-up figure: from the program's start to the end of the game's first frame.
        _firstGameFrame =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _started).count();
        engine::Log::Info("first game frame at " + std::to_string(static_cast<int>(*_firstGameFrame)) +
                          " ms");
    }

    auto* renderer = world.GetSystem<engine::Renderer>();
    if (renderer && !_options.screenshot.empty() && _frame == _options.screenshotFrame) {
        if (renderer->Screenshot(_options.screenshot, _outputRules))
            _screenshotWritten = true;
        else
            world.RequestQuit(1);
    }
    if (window) {
        // Wall time: the wait for the display (and, with software GL, for its drawing).
        const auto presentStart = std::chrono::steady_clock::now();
        window->Present();
        _swapWait.Add(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - presentStart)
                .count());
    }
    ++_frame;
    // Escape belongs to the game's pause menu where there is one (its Quit ends the run).
    return !world.QuitRequested() &&
           !(world.GetInput().KeyPressed(engine::Key::Escape) && !game::PauseMenu::Instance());
}

bool App::WriteExitFiles(engine::World& world) const {
    // Each file on its own: one that cannot be written does not keep the other from being written.
    bool written = true;
    const auto write = [&written](const auto& writeFile) {
        try {
            writeFile();
        } catch (const std::exception& error) {
            engine::Log::Error(error.what());
            written = false;
        }
    };
    if (!_options.dumpObjects.empty())
        write([&] { WriteObjectDump(_options.dumpObjects, world, _outputRules); });
    if (!_options.stateOut.empty())
        write([&] { WriteStateFile(_options.stateOut, engine::Preferences::Of(world), _outputRules); });
    return written;
}

}  // namespace app
