#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/AssetRoot.h"
#include "app/FileLogSink.h"
#include "app/ObjectDump.h"
#include "app/OutputPaths.h"
#include "app/StateFile.h"
#include "app/StopSignals.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/InputScript.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SaveFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "framework/core/TimeManager.h"
#include "framework/extensions/DebugDraw.h"
#include "game/territory/AutoplayBot.h"

namespace app {
namespace {

// The application's first scene holds the framework's boot, which sets the frame rate and loads
// the game scene.
constexpr const char* FirstScene = "InitScene";
// Time a background scene load may take in each frame of a window (a 60 Hz frame is 16.7 ms).
constexpr std::chrono::milliseconds kWindowedLoadSlice{10};

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Closes the store with its last commit; says so in one line when some progress of the run did
// not reach the disk.
bool SaveClosedCleanly(engine::PreferenceStore& store) {
    store.Close();
    const std::string reason = store.UnsavedReason();
    if (reason.empty()) return true;
    engine::Log::Error("huntfield: the last progress could not be saved: " + reason);
    return false;
}

}  // namespace

int App::Run() {
    _started = std::chrono::steady_clock::now();
    const std::filesystem::path saveFolder =
        _options.dataDir.empty() ? engine::PreferenceStore::DefaultSaveFolder() : _options.dataDir;
    // Refused before any file is opened, the log's included.
    if (const std::string clash = SaveFolderOutputClash(_options, saveFolder); !clash.empty()) {
        engine::Log::Error(clash);
        return 2;
    }

    std::optional<FileLogSink> logSink;
    try {
        if (!_options.logFile.empty()) logSink.emplace(_options.logFile);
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

    const StopSignals stopSignals;
    // The window outlives the world: the renderer frees its GL objects in the window's context.
    engine::Window window;
    if (!OpenWindow(window)) return 2;
    const bool windowed = window.IsOpen() && !_options.headless;

    int exitCode = 0;
    try {
        // A window's loading frames are paced by the display, so loading fills most of each one;
        // headless runs keep the fixed per-frame work that makes their frames the same everywhere.
        engine::World world({.assetRoot = FindAssetRoot(),
                             .seed = _options.seed,
                             .loadSlice = windowed ? kWindowedLoadSlice : std::chrono::milliseconds{0}});
        AddSystems(world, script, window.IsOpen());
        engine::PreferenceStore& store = world.AddSystem<engine::Preferences>().Store();
        store.Open(saveFolder);
        // Playing on without the save would start from nothing and report a first launch.
        if (store.IsInUse()) {
            engine::Log::Error("huntfield: the save in \"" + saveFolder.string() +
                               "\" is in use by another huntfield; quit that one first");
            return 1;
        }
        engine::SaveFolder::Set(world, saveFolder);
        if (windowed) SetWindowIcon(window, world);
        engine::Log::Info("huntfield " HUNTFIELD_VERSION " started");
        world.LoadScene(FirstScene);

        if (windowed) PauseWhileUnfocused(window);
        RunFrames(world, window.IsOpen() ? &window : nullptr, windowed);
        const bool exitFilesWritten = WriteExitFiles(world);
        exitCode = world.ExitCode();
        if (const int signal = StopSignals::Received()) exitCode = 128 + signal;
        if (!exitFilesWritten && exitCode == 0) exitCode = 1;
        if (!SaveClosedCleanly(engine::Preferences::Of(world)) && exitCode == 0) exitCode = 1;
        engine::Log::Info("huntfield stopped after " + std::to_string(world.GetTime().FrameCount()) +
                          " frames");
        if (_options.stats) {
            std::cout << _stats.Report();
            if (_swapWait.Count() > 0) {
                char text[128];
                std::snprintf(text, sizeof text,
                              "swap wait median: %.3f ms\nswap wait 95th percentile: %.3f ms\n",
                              _swapWait.Median(), _swapWait.Percentile95());
                std::cout << text;
            }
            if (auto* renderer = world.GetSystem<engine::Renderer>())
                std::cout << "draw calls: " << renderer->Stats().drawCalls << "\n";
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
    if (window.Open(options)) return true;
    if (!_options.screenshot.empty()) {
        engine::Log::Error("huntfield: cannot draw the screenshot: " + window.Error());
        return false;
    }
    engine::Log::Info("huntfield: no window (" + window.Error() + "); running headless");
    return true;
}

void App::SetWindowIcon(engine::Window& window, engine::World& world) {
    std::string error;
    if (auto icon = engine::LoadImageFile(world.Options().assetRoot / "icons" / "huntfield.png", error))
        window.SetIcon(*icon);
    else
        engine::Log::Warning("huntfield: no window icon: " + error);
}

void App::PauseWhileUnfocused(engine::Window& window) {
    // The game's clock and its "Default" sounds stop while the player is away from the window.
    window.SetFocusHandler([](bool focused) {
        if (framework::ITimeManager* time = framework::TimeManager::Instance()) time->SetIsPaused(!focused);
    });
}

void App::AddSystems(engine::World& world, std::optional<engine::InputScript>& script, bool drawing) {
    // Input back ends first (a window queues its events for the input phase), then the UI that
    // routes this frame's pointer, then physics, tweens, sound and drawing.
    if (script) world.AddSystem<engine::ScriptedInput>(std::move(*script));
    if (_options.autoplay) world.AddSystem<game::AutoplayBot>(world);
    auto& ui = world.AddSystem<engine::UiSystem>(world);
    world.AddSystem<engine::PhysicsWorld>();
    engine::Tweens(world);
    engine::AudioDevice::Install(world, {.silent = !drawing || _options.mute || _options.headless});
    if (_options.debugDraw) framework::DebugDraw::Of(world).SetEnabled(true);
    if (drawing) {
        auto& renderer = world.AddSystem<engine::Renderer>();
        if (!renderer.Initialize()) throw std::runtime_error("renderer: " + renderer.Error());
        renderer.SetUiSource([&ui]() -> const engine::UiDrawList& { return ui.BuildDrawList(); });
        if (_options.debugDraw) {
            renderer.SetOverlaySource([&world] {
                std::vector<engine::OverlayShape> shapes;
                for (const framework::DebugShape& shape : framework::DebugDraw::Of(world).Shapes())
                    shapes.push_back(
                        {shape.kind == framework::DebugShapeKind::Sphere, shape.Model(), shape.color});
                return shapes;
            });
        }
    }
}

void App::RunFrames(engine::World& world, engine::Window* window, bool realTime) {
    std::optional<int64_t> frameLimit = _options.frames;
    if (!realTime && !frameLimit && !_options.seconds) frameLimit = AppOptions::DefaultHeadlessFrames;
    auto* renderer = world.GetSystem<engine::Renderer>();

    double simulatedSeconds = 0.0;
    auto last = std::chrono::steady_clock::now();
    for (int64_t frame = 0;; ++frame) {
        if (const int signal = StopSignals::Received()) {
            engine::Log::Info("huntfield: " + StopSignals::Name(signal) + " received; stopping");
            break;
        }
        if (frameLimit && frame >= *frameLimit) break;
        // A small tolerance, so that 10 s at 60 frames a second is 600 frames despite rounding.
        if (_options.seconds && simulatedSeconds + 1e-9 >= *_options.seconds) break;
        if (window && !window->PumpEvents(world)) break;

        // Headless runs (with or without a screenshot surface) use the simulated clock; a window
        // runs on real time, paced by vsync.
        double frameSeconds = 1.0 / world.GetTime().TargetFrameRate();
        if (realTime) {
            const auto now = std::chrono::steady_clock::now();
            frameSeconds = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        const bool gameFrame = world.ActiveSceneName() == "Game";
        const double start = ThreadCpuMilliseconds();
        world.RunFrame(frameSeconds);
        _stats.Add(ThreadCpuMilliseconds() - start);
        simulatedSeconds += frameSeconds;
        if (!_firstGameFrame && gameFrame) {
            // The start-up figure: from the program's start to the end of the game's first frame.
            _firstGameFrame =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _started)
                    .count();
            engine::Log::Info("first game frame at " + std::to_string(static_cast<int>(*_firstGameFrame)) +
                              " ms");
        }

        if (renderer && !_options.screenshot.empty() && frame == _options.screenshotFrame &&
            !renderer->Screenshot(_options.screenshot))
            world.RequestQuit(1);
        if (window) {
            // Wall time: the wait for the display (and, with software GL, for its drawing).
            const auto presentStart = std::chrono::steady_clock::now();
            window->Present();
            _swapWait.Add(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - presentStart)
                    .count());
        }
        if (world.QuitRequested() || world.GetInput().KeyPressed(engine::Key::Escape)) break;
    }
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
    if (!_options.dumpObjects.empty()) write([&] { WriteObjectDump(_options.dumpObjects, world); });
    if (!_options.stateOut.empty())
        write([&] { WriteStateFile(_options.stateOut, engine::Preferences::Of(world)); });
    return written;
}

}  // namespace app
